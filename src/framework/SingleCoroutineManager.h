#pragma once
// Runs timed sequences strictly one after another on one host: queued routines start in order,
// each as soon as the one before it has ended.
//
//   _corMgr.Queue(StepA()).Queue(StepB());
//   _corMgr.Start();
//
// Stop() ends the run in progress and leaves the rest of the queue for the next Start(). It is safe
// to call Stop(), Start(...) or even to destroy the manager from inside one of its own steps. A
// manager whose host has been destroyed never starts anything again, and destroying the manager
// stops its run. The manager is tied to its own address (its run points back at it), so it can be
// neither copied nor moved: keep it as a member, or behind a pointer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/BlockPool.h"
#include "platform/Co.h"
#include "platform/Ref.h"

namespace platform {
class Component;
}

namespace Util {

class SingleCoroutineManager {
  public:
    explicit SingleCoroutineManager(platform::Component* host);
    virtual ~SingleCoroutineManager();
    SingleCoroutineManager(const SingleCoroutineManager&) = delete;
    SingleCoroutineManager& operator=(const SingleCoroutineManager&) = delete;
    // Every character makes its own; pooled, so characters made during play reuse them.
    static void* operator new(size_t size) { return platform::BlockPool::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { platform::BlockPool::Free(p, size); }

    SingleCoroutineManager& Queue(platform::Co routine);
    // Starts the oldest queued routine when the host still exists and is active, nothing runs and
    // the queue is not empty. Its first step runs inside this call.
    void Start();
    // Stop, then Queue, then Start: entries already waiting run before this routine.
    SingleCoroutineManager& Start(platform::Co routine);
    void Stop();
    // Asked every frame by the waits of every character: inline.
    bool IsProcessing() const {
        return _link && (!_current || platform::Scheduler::Current().IsRunning(_current));
    }

    size_t QueuedCount() const { return _corQueue.size() - _head; }

  private:
    // Lives in the frame of the run in progress and points back at the manager; either side
    // unhooks it, so neither ever reaches the other once it is gone.
    struct RunLink {
        SingleCoroutineManager* owner = nullptr;
        ~RunLink();
    };
    static platform::Co Run(SingleCoroutineManager* self, platform::Co routine);
    void OnRunEnded();
    void Unlink();

    platform::Ref<platform::Component> _host;
    platform::Coroutine _current;  // empty while the run is in its first step
    RunLink* _link = nullptr;      // set while a run is in progress
    // Queue as a vector with a moving head: steady use reuses its storage.
    std::vector<platform::Co, platform::PoolAllocator<platform::Co>> _corQueue;
    size_t _head = 0;
    // Bookkeeping for runs stopped or replaced while in their first step, when their handle is
    // not known yet.
    uint32_t _runEpoch = 0;
    uint32_t _stopCount = 0;
    bool _inFirstStep = false;
    // The Start() calls on the stack, so that destroying the manager inside one is noticed.
    struct StartFrame {
        StartFrame* outer = nullptr;
        bool destroyed = false;
    };
    StartFrame* _startFrames = nullptr;
};

}  // namespace Util
