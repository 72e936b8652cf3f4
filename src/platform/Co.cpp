/*
 * Steps coroutines from frame to frame and owns their frames while they run. Start gives a run a
 * slot and executes its first step; a wait inside it reaches BeginWait, which records the
 * condition and queues an entry, and the two frame steps later resume the innermost suspended
 * frame. A run that ends or fails is only marked from inside the coroutine, and Resume releases it
 * once control is back. Slots are reused, so handles and queue entries carry a generation that
 * exposes stale ones. The awaiters find their scheduler through g_current.
 */
#include "platform/Co.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace platform {

namespace {
// Stands for "no run": the end of a host's list, or a frame not yet tied to a slot.
constexpr uint32_t kNone = UINT32_MAX;
Scheduler* g_current = nullptr;

// Size-class free lists for coroutine frames (main thread only).
constexpr size_t kClassBytes = 64;
// Frames of up to 32 * 64 = 2048 bytes are pooled; larger ones go straight to the heap and back.
constexpr size_t kClasses = 32;
// cls runs from 1 to kClasses, hence the extra element in the array.
std::vector<void*>& FreeFrames(size_t cls) {
    // Never destroyed: frames may be freed during static destruction.
    static auto* lists = new std::vector<void*>[kClasses + 1];
    return lists[cls];
}
}  // namespace

// The state of one slot. Slots live in a deque because appending to it leaves references to
// existing elements valid, and Resume holds such a reference while the coroutine may start further
// runs.
struct Scheduler::Run {
    // The outermost frame, which owns the nested ones; leaf is the frame that is actually
    // suspended and gets resumed.
    Co::Handle root;
    coro::coroutine_handle<> leaf;
    Component* host = nullptr;
    uint32_t hostIndex = 0, hostGen = 0;
    uint32_t prevInHost = kNone, nextInHost = kNone;
    // Starts at 1 because a handle with generation 0 counts as empty.
    uint32_t gen = 1;
    // Counts the waits begun in this slot, so an entry left from an earlier wait can be told from
    // the current one.
    uint32_t waitSeq = 0;
    WaitKind kind = WaitKind::None;
    double wakeAt = 0;
    int64_t beginFrame = 0;
    // The predicate of a WaitUntil/WaitWhile, moved out of the awaiter: g++ 12 may destroy a
    // co_await operand's temporaries twice, which is harmless only while they are empty.
    std::function<bool()> pred;
    // While running is set, the coroutine is on the call stack and its frame must not be
    // destroyed. finished and stopRequested tell Resume to release the slot afterwards, and
    // releasing blocks a second Release while the frame is being destroyed.
    bool used = false, running = false, finished = false, stopRequested = false, failed = false,
         releasing = false;
};

// ---- Co -------------------------------------------------------------------------------

void* Co::promise_type::operator new(size_t size) {
    // Rounds up to whole classes: 100 bytes gives (100 + 63) / 64 = 2, a block of 128 bytes.
    // operator delete must compute the same class, or a block would land in the wrong list.
    size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls <= kClasses) {
        auto& list = FreeFrames(cls);
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(cls* kClassBytes);
    }
    return ::operator new(size);
}

void Co::promise_type::operator delete(void* p, size_t size) {
    size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls <= kClasses) {
        FreeFrames(cls).push_back(p);
        return;
    }
    ::operator delete(p);
}

void Co::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
#if defined(__cpp_exceptions)
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
#endif
    Debug::LogError("Exception in a timed sequence: " + what);
    // This only sets a flag. The frame goes on to its final suspend, where FinalAwaiter sees the
    // flag and ends the whole run instead of resuming the parent.
    if (g_current && run != kNone) g_current->MarkFailed(run);
}

Co& Co::operator=(Co&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = nullptr;
    }
    return *this;
}

Co::~Co() {
    if (_h) _h.destroy();
}

// Runs the nested sequence up to its first wait or its end, within this call. Returning true
// leaves the parent suspended; returning false lets it carry on at once. The nested frame takes
// over the parent's run index first, so that its waits are booked on the same run.
bool Co::await_suspend(Handle parent) noexcept {
    promise_type& p = _h.promise();
    p.parent = parent;
    p.run = parent.promise().run;
    p.inlineStart = true;
    _h.resume();
    p.inlineStart = false;
    if (!_h.done()) return true;  // it waits: the parent waits with it
    // Ended at once: the parent goes on, unless the sequence failed and ends the run.
    return g_current && p.run != kNone && g_current->IsFailed(p.run);
}

coro::coroutine_handle<> Co::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    Scheduler* s = g_current;
    bool failed = s && p.run != kNone && s->IsFailed(p.run);
    if (failed || !p.parent) {
        // This executes inside the resume call made by Resume, so the run is only marked as
        // finished here. A failed nested sequence takes this path too, and its parents never
        // continue.
        if (s && p.run != kNone) s->OnRootFinished(p.run, failed);
        return coro::noop_coroutine();
    }
    if (p.inlineStart) return coro::noop_coroutine();  // back into the parent's co_await
    return p.parent;  // it ended after a wait: resume the parent where it awaited
}

void WaitAwaiter::await_suspend(Co::Handle h) noexcept {
    if (g_current) g_current->BeginWait(h.promise().run, h, *this);
}

WaitAwaiter WaitRun(Coroutine run) {
    // The handle is captured by value, so if the run has ended and its slot was reused, the
    // generation differs and the wait ends.
    return WaitWhile([run] { return g_current && g_current->IsRunning(run); });
}

// ---- Scheduler ------------------------------------------------------------------------

Scheduler::Scheduler() : _runs(new std::deque<Run>()) { g_current = this; }

Scheduler::~Scheduler() {
    StopAll();
    delete _runs;
    if (g_current == this) g_current = nullptr;
}

Scheduler& Scheduler::Current() {
    if (!g_current) {
        // The constructor makes the new scheduler current, so the awaiters find the fallback as
        // well.
        static Scheduler fallback;
        return fallback;
    }
    return *g_current;
}

uint32_t Scheduler::Alloc() {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_runs->size());
        _runs->emplace_back();
    }
    // The generation and waitSeq are deliberately not reset, since old handles and entries are
    // recognised by them.
    Run& r = (*_runs)[index];
    r.used = true;
    r.running = r.finished = r.stopRequested = r.failed = r.releasing = false;
    r.kind = WaitKind::None;
    ++_live;
    return index;
}

Coroutine Scheduler::Start(Component* host, Co co) {
    if (!co.Valid()) return {};
    uint32_t index = Alloc();
    Run& r = (*_runs)[index];
    r.root = co.Release();
    r.leaf = r.root;
    // Must be set before the first step, because waits and nested sequences read the run index
    // from the promise.
    r.root.promise().run = index;
    r.host = host;
    r.prevInHost = r.nextInHost = kNone;
    if (host) {
        r.hostIndex = host->HandleIndex();
        r.hostGen = host->HandleGeneration();
        // The run goes to the front of the host's doubly linked list, so linking and unlinking
        // need no search.
        r.nextInHost = host->_firstRun;
        if (host->_firstRun != kNone) (*_runs)[host->_firstRun].prevInHost = index;
        host->_firstRun = index;
    }
    // Built before the first step: a run that ends at once is released in Resume, which raises the
    // generation and leaves this handle correctly stale.
    Coroutine handle{index, r.gen};
    Resume(index);
    return handle;
}

void Scheduler::Resume(uint32_t index) {
    Run& r = (*_runs)[index];
    r.running = true;
    r.kind = WaitKind::None;
    r.pred = nullptr;
    // Copied out because the next wait overwrites r.leaf while this frame is executing.
    coro::coroutine_handle<> leaf = r.leaf;
    leaf.resume();
    r.running = false;
    if (r.finished || r.stopRequested) Release(index);
}

void Scheduler::BeginWait(uint32_t index, coro::coroutine_handle<> leaf, WaitAwaiter& w) {
    if (index >= _runs->size()) return;
    Run& r = (*_runs)[index];
    const TimeState& t = Time::State();
    r.leaf = leaf;
    r.kind = w.kind;
    // Ready refuses to end a wait in the frame it began in, even for a wait of 0 seconds.
    r.beginFrame = t.frameCount;
    if (w.kind == WaitKind::Until || w.kind == WaitKind::While) r.pred = std::move(w.pred);
    if (w.kind == WaitKind::Scaled) r.wakeAt = t.time + w.seconds;
    if (w.kind == WaitKind::Realtime) r.wakeAt = t.unscaledTime + w.seconds;
    // From here on, entries queued for earlier waits of this run no longer match.
    ++r.waitSeq;
    Entry e{index, r.gen, r.waitSeq};
    (w.kind == WaitKind::EndOfFrame ? _eofNew : _new).push_back(e);
}

void Scheduler::OnRootFinished(uint32_t index, bool failed) {
    if (index >= _runs->size()) return;
    Run& r = (*_runs)[index];
    r.finished = true;
    r.failed = r.failed || failed;
}

bool Scheduler::IsFailed(uint32_t index) const { return index < _runs->size() && (*_runs)[index].failed; }
void Scheduler::MarkFailed(uint32_t index) {
    if (index < _runs->size()) (*_runs)[index].failed = true;
}

void Scheduler::Stop(Coroutine run) {
    if (!run || run.index >= _runs->size()) return;
    Run& r = (*_runs)[run.index];
    if (!r.used || r.gen != run.gen) return;
    if (r.running) {
        // Destroyed once it has suspended. Unlinked now: the host may be gone by then.
        r.stopRequested = true;
        UnlinkHost(run.index);
        return;
    }
    Release(run.index);
}

void Scheduler::UnlinkHost(uint32_t index) {
    Run& r = (*_runs)[index];
    // A cleared host makes a second call harmless, as happens when a run stopped from inside
    // itself is released later.
    if (!r.host) return;
    if (r.prevInHost != kNone)
        (*_runs)[r.prevInHost].nextInHost = r.nextInHost;
    else
        r.host->_firstRun = r.nextInHost;
    if (r.nextInHost != kNone) (*_runs)[r.nextInHost].prevInHost = r.prevInHost;
    r.host = nullptr;
    r.prevInHost = r.nextInHost = kNone;
}

void Scheduler::StopAllOf(Component* host) {
    if (!host) return;
    uint32_t i = host->_firstRun;
    while (i != kNone) {
        // Read before Stop, which unlinks the run and clears its links.
        uint32_t next = (*_runs)[i].nextInHost;
        Stop({i, (*_runs)[i].gen});
        i = next;
    }
}

bool Scheduler::IsRunning(Coroutine run) const {
    if (!run || run.index >= _runs->size()) return false;
    const Run& r = (*_runs)[run.index];
    return r.used && r.gen == run.gen && !r.finished && !r.stopRequested;
}

void Scheduler::Release(uint32_t index) {
    Run& r = (*_runs)[index];
    if (!r.used || r.releasing) return;
    r.releasing = true;
    UnlinkHost(index);
    Co::Handle root = r.root;
    // The slot is emptied before the frame is destroyed, because destructors of the frame's locals
    // may call back into the scheduler.
    r.root = nullptr;
    r.leaf = nullptr;
    r.kind = WaitKind::None;
    r.pred = nullptr;  // may release what the predicate captured
    // Destroying the root frame destroys the nested frames it holds.
    if (root) root.destroy();
    Run& again = (*_runs)[index];
    again.used = false;
    again.releasing = false;
    // Makes outstanding handles and entries stale before the slot is offered again. On wrap-around
    // 0 is skipped, as it marks an empty handle.
    if (++again.gen == 0) again.gen = 1;
    _free.push_back(index);
    --_live;
}

bool Scheduler::Ready(const Run& r) const {
    const TimeState& t = Time::State();
    if (t.frameCount == r.beginFrame) return false;
    // A little slack so that a wait of 0.5 s at 60 frames per second ends on frame 30, not 31.
    constexpr double kSlack = 1e-6;
    switch (r.kind) {
        case WaitKind::Scaled:
            return t.time + kSlack >= r.wakeAt;
        case WaitKind::Realtime:
            return t.unscaledTime + kSlack >= r.wakeAt;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Until:
            // An empty predicate never ends an Until wait, while it ends a While wait on the next
            // frame.
            return r.pred && r.pred();
        case WaitKind::While:
            return !(r.pred && r.pred());
        default:
            return false;
    }
}

void Scheduler::ResumeWaiting() {
    _waiting.insert(_waiting.end(), _new.begin(), _new.end());
    _new.clear();
    _next.clear();
    // Runs resumed here that wait again land in _new, behind every run that began waiting
    // earlier: the order of resumption is the order in which the waits began.
    for (size_t i = 0; i < _waiting.size(); ++i) {
        Entry e = _waiting[i];
        Run& r = (*_runs)[e.run];
        // Skips entries whose run was released, whose slot was reused or whose wait is no longer
        // the current one. Stopping a run therefore never has to search the queues.
        if (!r.used || r.gen != e.gen || r.waitSeq != e.seq || r.kind == WaitKind::None) continue;
        if (r.host && HandleTable::Resolve(r.hostIndex, r.hostGen) == nullptr) {
            Release(e.run);
            continue;
        }
        if (!Ready(r)) {
            _next.push_back(e);
            continue;
        }
        Resume(e.run);
    }
    // Runs not yet ready keep their order and come before those queued in _new at the next call.
    _waiting.swap(_next);
}

void Scheduler::ResumeEndOfFrame() {
    // Takes the current batch aside, so a run that waits for the end of the frame again lands in
    // _eofNew and is resumed by the next call, not in this loop. No frame check is made: a wait
    // begun earlier in this same frame ends here.
    _eofWaiting.swap(_eofNew);
    _eofNew.clear();
    for (size_t i = 0; i < _eofWaiting.size(); ++i) {
        Entry e = _eofWaiting[i];
        Run& r = (*_runs)[e.run];
        if (!r.used || r.gen != e.gen || r.waitSeq != e.seq || r.kind != WaitKind::EndOfFrame) continue;
        if (r.host && HandleTable::Resolve(r.hostIndex, r.hostGen) == nullptr) {
            Release(e.run);
            continue;
        }
        Resume(e.run);
    }
    _eofWaiting.clear();
}

void Scheduler::StopAll() {
    for (uint32_t i = 0; i < _runs->size(); ++i) {
        Run& r = (*_runs)[i];
        // A run that is executing is passed over, since its frame is not suspended and cannot be
        // destroyed.
        if (r.used && !r.running) Release(i);
    }
    _waiting.clear();
    _new.clear();
    _eofWaiting.clear();
    _eofNew.clear();
}

}  // namespace platform
