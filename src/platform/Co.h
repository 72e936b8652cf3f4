#pragma once
// Timed sequences: C++20 coroutines stepped by the frame loop.
//
//   platform::Co Blink(Ref<Lamp> lamp) { while (lamp) { lamp->Toggle(); co_await Wait(0.5f); } }
//   host.StartCoroutine(Blink(this));
//
// Starting runs the first step at once, inside the start call. A run stops when stopped by
// handle, when its host is destroyed or deactivated, or when it ends; stopping a run from
// inside itself is safe, its frame is destroyed only once it has suspended.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/Coroutine.h"

namespace platform {

class Component;
class Scheduler;

// Handle of a started run. Empty (or stale) handles are harmless everywhere.
struct Coroutine {
    uint32_t index = 0;
    uint32_t gen = 0;
    explicit operator bool() const { return gen != 0; }
    bool operator==(const Coroutine&) const = default;
};

class Co {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        uint32_t run = UINT32_MAX;        // the run this frame belongs to
        coro::coroutine_handle<> parent;  // the sequence awaiting this one, if nested
        bool inlineStart = false;         // being run from the parent's co_await
        Co get_return_object() { return Co(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a free-list pool, so starting and ending runs does not reach the heap
        // once the pool is warm.
        static void* operator new(size_t size);
        static void operator delete(void* p, size_t size);
    };

    Co() = default;
    Co(Co&& o) noexcept : _h(o._h) { o._h = nullptr; }
    Co& operator=(Co&& o) noexcept;
    Co(const Co&) = delete;
    ~Co();

    bool Valid() const { return static_cast<bool>(_h); }
    Handle Release() {
        Handle h = _h;
        _h = nullptr;
        return h;
    }

    // co_await on a sequence runs it nested to its end. A nested sequence that ends without
    // waiting hands back to its parent by returning, not by a call, so loops over such
    // sequences never grow the stack, whatever the compiler does with tail calls.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

  private:
    explicit Co(Handle h) : _h(h) {}
    Handle _h;
};

enum class WaitKind : uint8_t { None, Scaled, Realtime, NextFrame, EndOfFrame, Until, While };

// The condition of a WaitUntil/WaitWhile, kept by value in a few bytes: a wait begun every frame
// neither allocates nor leaves anything to destroy.
class WaitCondition {
  public:
    static constexpr size_t kBytes = 24;
    WaitCondition() = default;
    template <typename F>
    explicit WaitCondition(const F& f) : _call(&Call<F>) {
        static_assert(std::is_trivially_copyable_v<F>,
                      "WaitUntil/WaitWhile: capture only pointers, numbers or Refs");
        static_assert(sizeof(F) <= kBytes && alignof(F) <= alignof(void*),
                      "WaitUntil/WaitWhile: capture at most 24 bytes (this and a few numbers)");
        ::new (static_cast<void*>(_bytes)) F(f);
    }
    explicit operator bool() const { return _call != nullptr; }
    bool operator()() const { return _call(_bytes); }

  private:
    template <typename F>
    static bool Call(const void* p) {
        return static_cast<bool>((*std::launder(static_cast<const F*>(p)))());
    }
    bool (*_call)(const void*) = nullptr;
    alignas(void*) unsigned char _bytes[kBytes] = {};
};

// The awaitable behind every wait. It lives in the suspended frame; the scheduler copies what it
// needs when the wait begins.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    WaitCondition pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Scaled game time: a time scale of 0 holds it. Resumes at the earliest on the next frame.
inline WaitAwaiter Wait(float seconds) { return {WaitKind::Scaled, seconds, {}}; }
inline WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Resumes after this frame's render (or the next frame's, when waited for from there).
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Checked once per frame from the next frame on. The predicate may capture only what copies
// trivially (pointers, numbers, Refs), at most 24 bytes of it: it is kept by value, and g++ 12
// mishandles the lifetime of temporaries that own something (a shared_ptr, a string) inside a
// co_await expression and frees them twice.
template <typename F>
WaitAwaiter WaitUntil(F pred) {
    static_assert(std::is_trivially_copyable_v<F>,
                  "WaitUntil: capture only pointers, numbers or Refs (see the note above)");
    return {WaitKind::Until, 0, WaitCondition(pred)};
}
template <typename F>
WaitAwaiter WaitWhile(F pred) {
    static_assert(std::is_trivially_copyable_v<F>,
                  "WaitWhile: capture only pointers, numbers or Refs (see the note above)");
    return {WaitKind::While, 0, WaitCondition(pred)};
}
// Waits while a started run is still going.
WaitAwaiter WaitRun(Coroutine run);

class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    // Asked on every wait and every look at a run: inline.
    static Scheduler& Current() { return s_current ? *s_current : Fallback(); }
    // The scheduler in use, null before any (the awaiters read it).
    static inline Scheduler* s_current = nullptr;

    // Starts a run on a host (null: a run bound to no object). Runs its first step at once.
    Coroutine Start(Component* host, Co co);
    void Stop(Coroutine run);
    void StopAllOf(Component* host);
    // Asked many times a frame (a queue that is busy, a run waited for): one small array.
    bool IsRunning(Coroutine run) const {
        return run && run.index < _liveGens.size() && _liveGens[run.index] == run.gen;
    }
    size_t RunningCount() const { return _live; }

    // Frame steps: waits on time, frames and predicates; then waits for the end of the frame.
    void ResumeWaiting();
    void ResumeEndOfFrame();
    void StopAll();

    // Used by the awaiters.
    void BeginWait(uint32_t run, coro::coroutine_handle<> leaf, WaitAwaiter& awaiter);
    void OnRootFinished(uint32_t run, bool failed);
    bool IsFailed(uint32_t run) const;
    void MarkFailed(uint32_t run);

  private:
    static Scheduler& Fallback();
    struct Run;
    // A wait in the order it began (order counts every wait but those for the end of the frame).
    struct Waiter {
        uint64_t order;
        uint32_t run, gen, seq;
        bool orphan = false;  // a time not due yet whose host went without stopping it
    };
    // A wait on a time, with what tells whether it is due without looking at its run.
    struct Timer {
        double at;
        int64_t beginFrame;
        uint64_t order;
        uint32_t run, gen, seq;
    };
    struct Entry {
        uint32_t run, gen, seq;
    };
    Run& At(uint32_t index) const;
    uint32_t Alloc();
    void Resume(uint32_t index);
    void Release(uint32_t index);
    void UnlinkHost(uint32_t index);
    bool Waits(const Run& r, uint32_t gen, uint32_t seq) const;
    void TakeDue(std::vector<Timer>& timers, double& next, double now, int64_t frame);
    void DropStaleTimers();
    void Orphan(uint32_t index);
    void OrphanRunsOf(Component* host);
    void HostGone(Component* host);
    friend class Component;

    // Runs live in fixed blocks, so a reference to one stays good while others are started.
    std::vector<Run*> _blocks;
    uint32_t _runCount = 0;
    std::vector<uint32_t> _free;
    // Per run, its generation while it goes on (not ended, not stopped), else 0.
    std::vector<uint32_t> _liveGens;
    // Waits looked at every frame (frames, conditions, and times whose host had already gone),
    // in the order they began; those begun since the last pass wait in _newPolled.
    std::vector<Waiter> _polled, _newPolled;
    // Waits on scaled and on unscaled time, in the order they began, and the earliest time each
    // list waits for: a frame before that time leaves the list unread.
    std::vector<Timer> _scaled, _realtime;
    double _scaledNext, _realtimeNext;
    size_t _staleTimers = 0;  // timer entries whose run has gone since
    // This pass's due times, in the order their waits began; and timed waits whose host went
    // without stopping them, to be dropped at their turn.
    std::vector<Waiter> _due, _orphans;
    size_t _dueAt = 0;
    std::vector<Entry> _eofWaiting, _eofNew;
    uint64_t _order = 0;
    uint64_t _passAt = 0, _passEnd = 0;  // order of the wait being looked at, of the first begun in the pass
    bool _inPass = false;
    uint32_t _epoch = 0;  // bumped when everything is stopped
    size_t _live = 0;
};

}  // namespace platform
