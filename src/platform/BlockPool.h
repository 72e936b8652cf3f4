#pragma once
// Free lists by size for the small blocks that objects made and destroyed during play keep
// asking for (objects, components, their lists, hand-over actions): a block given back is handed
// out again to the next request of its size, so a steady frame does not reach the heap. Only the
// memory is reused; constructors run as for any new object, and handles, creation order and
// every list order stay as they would be with the heap. Blocks are never given back to the
// system. The pool serves one thread, the first to use it (the game's main thread); other
// threads get plain heap blocks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace platform {

class BlockPool {
  public:
    // Requests above this go straight to the heap.
    static constexpr size_t kMaxBlock = 2048;

    static void* Allocate(size_t bytes);
    static void Free(void* p, size_t bytes) noexcept;

    // Blocks the pool has handed out so far: new from the heap, and taken back off a free list.
    struct Counts {
        uint64_t fresh = 0, reused = 0;
    };
    static Counts Taken();
};

// A standard allocator over the pool, for the containers and shared objects of play objects.
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{alignof(T)}));
        else
            return static_cast<T*>(BlockPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete (p, std::align_val_t{alignof(T)});
        else
            BlockPool::Free(p, n * sizeof(T));
    }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// std::make_shared, with the object and its count in one pooled block.
template <typename T, typename... Args>
std::shared_ptr<T> MakePooledShared(Args&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace platform
