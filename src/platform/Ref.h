#pragma once
// A weak handle to an object or a component. It reads as empty once the object is destroyed,
// and a stale handle is caught by the generation check rather than followed.
#include <type_traits>

#include "platform/Object.h"

namespace platform {

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {
        if (obj) {
            const Object* o = static_cast<const Object*>(obj);
            _index = o->HandleIndex();
            _gen = o->HandleGeneration();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (_gen == 0) return nullptr;
        return static_cast<T*>(HandleTable::Resolve(_index, _gen));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return _index == o._index && _gen == o._gen; }
    bool operator==(const T* p) const { return get() == p; }
    void Reset() { _gen = 0; }

  private:
    uint32_t _index = 0;
    uint32_t _gen = 0;
};

}  // namespace platform
