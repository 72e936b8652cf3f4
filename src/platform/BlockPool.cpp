#include "platform/BlockPool.h"

#include <atomic>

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
// Plain globals: trivial, so they stay usable while the program's statics are destroyed, and
// where the leak checker finds the lists.
FreeBlock* g_free[kClasses + 1] = {};
BlockPool::Counts g_counts;

// The pool serves the first thread that uses it (the game's main thread); any other thread goes
// straight to the heap. Every block is a plain heap block, so either side may free it.
std::atomic<bool> g_claimed{false};
thread_local int t_role = 0;  // 0 not asked yet, 1 the pool's thread, 2 another
bool OnPoolThread() {
    if (t_role == 0) t_role = g_claimed.exchange(true) ? 2 : 1;
    return t_role == 1;
}
// Claimed while the program starts, on the main thread, before any worker thread can ask.
const bool g_mainClaims = OnPoolThread();

size_t ClassOf(size_t bytes) { return bytes ? (bytes + kGrain - 1) / kGrain : 1; }

// A block on a free list is poisoned past its link, so a use after free still shows under ASan;
// the link stays readable for the leak checker, which skips poisoned memory.
void PoisonFree(FreeBlock* b, size_t size) { QV_POISON(reinterpret_cast<char*>(b) + kGrain, size - kGrain); }
void UnpoisonFree(FreeBlock* b, size_t size) {
    QV_UNPOISON(reinterpret_cast<char*>(b) + kGrain, size - kGrain);
}
}  // namespace

void* BlockPool::Allocate(size_t bytes) {
    const size_t cls = ClassOf(bytes);
    if (cls > kClasses) return ::operator new(bytes);
    const size_t blockBytes = cls * kGrain;
    if (!OnPoolThread()) return ::operator new(blockBytes);
    if (FreeBlock* b = g_free[cls]) {
        UnpoisonFree(b, blockBytes);
        g_free[cls] = b->next;
        ++g_counts.reused;
        return b;
    }
    ++g_counts.fresh;
    return ::operator new(blockBytes);
}

void BlockPool::Free(void* p, size_t bytes) noexcept {
    if (!p) return;
    const size_t cls = ClassOf(bytes);
    if (cls > kClasses || !OnPoolThread()) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_free[cls];
    g_free[cls] = b;
    PoisonFree(b, cls * kGrain);
}

BlockPool::Counts BlockPool::Taken() { return g_counts; }

}  // namespace platform
