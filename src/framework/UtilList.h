#pragma once
// Operations on any list (vector). Lookups past the end answer a default or the last element
// instead of failing; an empty list gives a default-constructed element and an error line.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/UtilIndex.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace Util::List {

namespace detail {
inline void LogEmpty(const char* op) {
    platform::Debug::LogError(std::string("Util::List::") + op + ": empty list");
}
// The wall-clock millisecond (0-999), to reseed after a seeded shuffle.
int WallClockMillisecond();
}  // namespace detail

// The element and true when 0 <= id < count; otherwise the default value and false.
template <typename T>
bool TryGet(const std::vector<T>& list, int id, T& value) {
    if (id >= 0 && static_cast<size_t>(id) < list.size()) {
        value = list[static_cast<size_t>(id)];
        return true;
    }
    value = T{};
    return false;
}

template <typename T>
T GetLoop(const std::vector<T>& list, int id) {
    if (list.empty()) {
        detail::LogEmpty("GetLoop");
        return T{};
    }
    return list[static_cast<size_t>(GetLoopID(id, static_cast<int>(list.size())))];
}

// The element at id, or the last one when id is past the end (a negative id gives the first).
template <typename T>
T GetOrLast(const std::vector<T>& list, int id) {
    if (list.empty()) {
        detail::LogEmpty("GetOrLast");
        return T{};
    }
    if (id < 0) return list.front();
    return static_cast<size_t>(id) < list.size() ? list[static_cast<size_t>(id)] : list.back();
}

template <typename T>
T GetRandom(const std::vector<T>& list) {
    if (list.empty()) {
        detail::LogEmpty("GetRandom");
        return T{};
    }
    return list[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
}

// Fisher-Yates with the game's generator. A seeded shuffle is repeatable; afterwards the
// generator is reseeded from the wall clock so later draws are not.
template <typename T>
void Shuffle(std::vector<T>& list, bool isSeed = false, int seed = 0) {
    if (isSeed) platform::Random::InitState(static_cast<uint64_t>(static_cast<int64_t>(seed)));
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        int j = platform::Random::Range(0, i + 1);
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
    if (isSeed) platform::Random::InitState(static_cast<uint64_t>(detail::WallClockMillisecond()));
}

// start ... start + count - 1, shuffled.
std::vector<int> GetShuffledListKey(int start, int count, bool isSeed = false, int seed = 0);

template <typename T>
std::vector<T> GetDefault(const T& value, int cnt) {
    return std::vector<T>(cnt > 0 ? static_cast<size_t>(cnt) : 0, value);
}

// func of each element in order, skipping those for which exceptionCheck (when given) is true.
template <typename T, typename F>
auto Map(const std::vector<T>& baseList, F func,
         std::function<bool(const std::type_identity_t<T>&)> exceptionCheck = nullptr) {
    std::vector<std::decay_t<decltype(func(baseList.front()))>> result;
    result.reserve(baseList.size());
    for (const T& e : baseList) {
        if (exceptionCheck && exceptionCheck(e)) continue;
        result.push_back(func(e));
    }
    return result;
}

template <typename T, typename F>
void ForEach(std::vector<T>& list, F func) {
    for (auto& e : list) func(e);
}
template <typename T, typename F>
void ForEach(const std::vector<T>& list, F func) {
    for (const auto& e : list) func(e);
}

}  // namespace Util::List
