#pragma once
// Base of everything a Ref can point at. Each live object owns one slot of the handle table;
// destroying it bumps the slot's generation, so every Ref to it reads as empty from then on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/BlockPool.h"

namespace platform {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and components made and destroyed during play reuse the memory of earlier ones.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

    uint32_t HandleIndex() const { return _handleIndex; }
    uint32_t HandleGeneration() const { return _handleGen; }
    // False once Destroy has been called on the object (or on an ancestor).
    bool IsAlive() const;

    // The engine calls this when the object is marked destroyed: handles read as empty from
    // then on, while the object itself lives until the frame's teardown.
    void ReleaseHandle();

  private:
    uint32_t _handleIndex;
    uint32_t _handleGen;
};

// The table behind Ref. Generation 0 is never issued, so a default Ref is always empty.
class HandleTable {
  public:
    struct Slot {
        Object* ptr = nullptr;
        uint32_t gen = 1;
    };
    static uint32_t Acquire(Object* obj, uint32_t& genOut);
    static void Release(uint32_t index);
    // Every Ref::get comes here: the table's start and length are read inline.
    static Object* Resolve(uint32_t index, uint32_t gen) {
        return (index < s_count && s_data[index].gen == gen) ? s_data[index].ptr : nullptr;
    }
    static size_t LiveCount();

  private:
    static std::vector<Slot>& Slots();
    // Mirrors of Slots() as it stands, set whenever it grows. Plain values, so a Ref read while
    // other statics are torn down at exit still finds the table.
    static inline Slot* s_data = nullptr;
    static inline size_t s_count = 0;
};

}  // namespace platform
