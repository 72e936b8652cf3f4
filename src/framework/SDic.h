#pragma once
// A dictionary that designers edit as an ordered list of pairs. Lookups go through a table built
// from the list on first use; the first entry of a key wins, and an absent key reads as the first
// entry's value so that a missing icon or template falls back to the first one listed.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "framework/KeyValue.h"
#include "platform/Log.h"

namespace Util {

template <typename K, typename V>
class SDic {
  public:
    std::vector<KeyValue<K, V>> List;

    SDic() = default;
    SDic(std::initializer_list<KeyValue<K, V>> entries) : List(entries) {}

    // Builds the table once; the flag does not force a rebuild.
    void Init(bool isforce = false) {
        if (_dic) return;
        _dic.emplace();
        for (const auto& kv : List) _dic->try_emplace(kv.Key, kv.Value);
    }

    const std::map<K, V>& Dic() {
        Init();
        return *_dic;
    }
    int Count() { return static_cast<int>(Dic().size()); }

    // With an empty list there is nothing to fall back on: logs an error and answers a
    // default-constructed value.
    const V& operator[](const K& key) {
        const auto& dic = Dic();
        auto it = dic.find(key);
        if (it != dic.end()) return it->second;
        if (List.empty()) {
            platform::Debug::LogError("SDic: key not found and the list is empty");
            _missing = V{};
            return _missing;
        }
        return List.front().Value;
    }

    bool Contains(const K& key) { return Dic().count(key) > 0; }

    bool TryGet(const K& key, V& out) {
        const auto& dic = Dic();
        auto it = dic.find(key);
        if (it == dic.end()) {
            out = V{};
            return false;
        }
        out = it->second;
        return true;
    }

    // Appends to the list only: once the table is built, later pairs are not looked up.
    void Add(K k, V v) { List.push_back({std::move(k), std::move(v)}); }

  private:
    std::optional<std::map<K, V>> _dic;
    V _missing{};
};

}  // namespace Util
