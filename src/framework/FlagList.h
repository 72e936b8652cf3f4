#pragma once
// A set of flags backed by a list the caller persists (e.g. a list in a save record). Set() grows
// that list, so the flag survives the next save; saving it is the caller's affair.
#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace Util {

template <typename T>
class FlagList {
  public:
    // The getter returns the persisted list, or nullptr when there is none.
    using Getter = std::function<std::vector<T>*()>;

    explicit FlagList(Getter getter) : _getter(std::move(getter)) {}

    // Runs once: every key already in the persisted list reads as set.
    void Init() {
        if (_isInit) return;
        _isInit = true;
        if (auto* list = List())
            for (const T& key : *list) _dic[key] = true;
    }

    bool Is(const T& key) {
        Init();
        return _dic.count(key) > 0;
    }

    void Set(const T& key) {
        Init();
        _dic[key] = true;
        if (auto* list = List())
            if (std::find(list->begin(), list->end(), key) == list->end()) list->push_back(key);
    }

  private:
    std::vector<T>* List() const { return _getter ? _getter() : nullptr; }

    Getter _getter;
    std::map<T, bool> _dic;
    bool _isInit = false;
};

}  // namespace Util
