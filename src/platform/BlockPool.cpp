#include "platform/BlockPool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define QV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#endif
#endif
#ifndef QV_POISON
#define QV_POISON(p, n) ((void)(p), (void)(n))
#define QV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {
namespace {
constexpr size_t kGrain = 16;
constexpr size_t kClasses = BlockPool::kMaxBlock / kGrain;

struct FreeBlock {
    FreeBlock* next;
};
// Trivial, so they stay usable while the program's statics are destroyed.
thread_local FreeBlock* t_free[kClasses + 1] = {};
thread_local BlockPool::Counts t_counts;

size_t ClassOf(size_t bytes) { return bytes ? (bytes + kGrain - 1) / kGrain : 1; }
}  // namespace

void* BlockPool::Allocate(size_t bytes) {
    const size_t cls = ClassOf(bytes);
    if (cls > kClasses) return ::operator new(bytes);
    if (FreeBlock* b = t_free[cls]) {
        // A block on a free list is poisoned, so a use after free still shows under ASan.
        QV_UNPOISON(b, cls * kGrain);
        t_free[cls] = b->next;
        ++t_counts.reused;
        return b;
    }
    ++t_counts.fresh;
    return ::operator new(cls * kGrain);
}

void BlockPool::Free(void* p, size_t bytes) noexcept {
    if (!p) return;
    const size_t cls = ClassOf(bytes);
    if (cls > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = t_free[cls];
    t_free[cls] = b;
    QV_POISON(b, cls * kGrain);
}

BlockPool::Counts BlockPool::Taken() { return t_counts; }

}  // namespace platform
