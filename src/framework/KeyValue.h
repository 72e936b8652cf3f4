#pragma once
// A plain key/value pair as designers write them in lists; binds as `auto [k, v] = pair`.
namespace Util {

template <typename K, typename V>
struct KeyValue {
    K Key{};
    V Value{};
};

}  // namespace Util
