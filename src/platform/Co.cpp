#include "platform/Co.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace platform {

namespace {
constexpr uint32_t kNone = UINT32_MAX;

// Runs are kept in blocks of this many.
constexpr uint32_t kBlockShift = 6;
constexpr uint32_t kBlockRuns = 1u << kBlockShift;

// A little slack so that a wait of 0.5 s at 60 frames per second ends on frame 30, not 31.
constexpr double kSlack = 1e-6;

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

// What every look at a waiting run in the frame's walk reads comes first, within one cache line
// (the condition last): the walk over the polled waits then touches one line a run.
struct alignas(64) Scheduler::Run {
    uint32_t gen = 1;
    uint32_t waitSeq = 0;
    WaitKind kind = WaitKind::None;
    bool used = false, running = false, finished = false, stopRequested = false, failed = false,
         releasing = false;
    bool onTimer = false;  // its wait is an entry of one of the time lists
    // Its host's handle has gone while the run is still on it. A host's handle goes only where
    // its runs are stopped; this marks those that stopping left (see HostGone and BeginWait).
    bool hostGone = false;
    int64_t beginFrame = 0;
    WaitCondition pred;
    Component* host = nullptr;
    uint32_t hostIndex = 0, hostGen = 0;
    double wakeAt = 0;
    uint64_t order = 0;  // of its current wait
    Co::Handle root;
    coro::coroutine_handle<> leaf;
    uint32_t prevInHost = kNone, nextInHost = kNone;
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
    if (Scheduler::s_current && run != kNone) Scheduler::s_current->MarkFailed(run);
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

bool Co::await_suspend(Handle parent) noexcept {
    promise_type& p = _h.promise();
    p.parent = parent;
    p.run = parent.promise().run;
    p.inlineStart = true;
    _h.resume();
    p.inlineStart = false;
    if (!_h.done()) return true;  // it waits: the parent waits with it
    // Ended at once: the parent goes on, unless the sequence failed and ends the run.
    return Scheduler::s_current && p.run != kNone && Scheduler::s_current->IsFailed(p.run);
}

coro::coroutine_handle<> Co::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    Scheduler* s = Scheduler::s_current;
    bool failed = s && p.run != kNone && s->IsFailed(p.run);
    if (failed || !p.parent) {
        if (s && p.run != kNone) s->OnRootFinished(p.run, failed);
        return coro::noop_coroutine();
    }
    if (p.inlineStart) return coro::noop_coroutine();  // back into the parent's co_await
    return p.parent;  // it ended after a wait: resume the parent where it awaited
}

void WaitAwaiter::await_suspend(Co::Handle h) noexcept {
    if (Scheduler::s_current) Scheduler::s_current->BeginWait(h.promise().run, h, *this);
}

WaitAwaiter WaitRun(Coroutine run) {
    return WaitWhile([run] { return Scheduler::s_current && Scheduler::s_current->IsRunning(run); });
}

// ---- Scheduler ------------------------------------------------------------------------

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
}  // namespace

Scheduler::Scheduler() : _scaledNext(kNever), _realtimeNext(kNever) {
    static_assert(offsetof(Run, pred) + sizeof(WaitCondition) <= 64,
                  "what the walk over the polled waits reads stands on a run's first cache line");
    s_current = this;
}

Scheduler::~Scheduler() {
    StopAll();
    for (Run* block : _blocks) delete[] block;
    if (s_current == this) s_current = nullptr;
}

Scheduler& Scheduler::Fallback() {
    static Scheduler fallback;  // installs itself
    return fallback;
}

Scheduler::Run& Scheduler::At(uint32_t index) const {
    return _blocks[index >> kBlockShift][index & (kBlockRuns - 1)];
}

uint32_t Scheduler::Alloc() {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = _runCount++;
        if ((index & (kBlockRuns - 1)) == 0) _blocks.push_back(new Run[kBlockRuns]);
        _liveGens.push_back(0);
    }
    Run& r = At(index);
    r.used = true;
    _liveGens[index] = r.gen;
    r.running = r.finished = r.stopRequested = r.failed = r.releasing = r.onTimer = r.hostGone = false;
    r.kind = WaitKind::None;
    ++_live;
    return index;
}

Coroutine Scheduler::Start(Component* host, Co co) {
    if (!co.Valid()) return {};
    uint32_t index = Alloc();
    Run& r = At(index);
    r.root = co.Release();
    r.leaf = r.root;
    r.root.promise().run = index;
    r.host = host;
    r.prevInHost = r.nextInHost = kNone;
    if (host) {
        r.hostIndex = host->HandleIndex();
        r.hostGen = host->HandleGeneration();
        r.nextInHost = host->_firstRun;
        if (host->_firstRun != kNone) At(host->_firstRun).prevInHost = index;
        host->_firstRun = index;
    }
    Coroutine handle{index, r.gen};
    Resume(index);
    return handle;
}

void Scheduler::Resume(uint32_t index) {
    Run& r = At(index);
    r.running = true;
    r.kind = WaitKind::None;
    r.onTimer = false;
    r.pred = {};
    coro::coroutine_handle<> leaf = r.leaf;
    leaf.resume();
    r.running = false;
    if (r.finished || r.stopRequested) Release(index);
}

void Scheduler::BeginWait(uint32_t index, coro::coroutine_handle<> leaf, WaitAwaiter& w) {
    if (index >= _runCount) return;
    Run& r = At(index);
    const TimeState& t = Time::State();
    r.leaf = leaf;
    r.kind = w.kind;
    r.beginFrame = t.frameCount;
    ++r.waitSeq;
    // Started on a host whose object was destroyed earlier in the frame: dropped at its turn.
    if (r.host && !r.hostGone && !HandleTable::Resolve(r.hostIndex, r.hostGen)) r.hostGone = true;
    if (w.kind == WaitKind::EndOfFrame) {
        _eofNew.push_back({index, r.gen, r.waitSeq});
        return;
    }
    const uint64_t order = _order++;
    r.order = order;
    if (w.kind == WaitKind::Until || w.kind == WaitKind::While) r.pred = w.pred;
    if (w.kind == WaitKind::Scaled || w.kind == WaitKind::Realtime) {
        const bool scaled = w.kind == WaitKind::Scaled;
        r.wakeAt = (scaled ? t.time : t.unscaledTime) + w.seconds;
        // A run whose host has already gone is looked at every frame instead, so that it is
        // dropped at its turn as every waiting run of a gone host is.
        if (!r.hostGone) {
            (scaled ? _scaled : _realtime)
                .push_back({r.wakeAt, r.beginFrame, order, index, r.gen, r.waitSeq});
            double& next = scaled ? _scaledNext : _realtimeNext;
            if (r.wakeAt < next) next = r.wakeAt;
            r.onTimer = true;
            return;
        }
    }
    _newPolled.push_back({order, index, r.gen, r.waitSeq});
}

void Scheduler::OnRootFinished(uint32_t index, bool failed) {
    if (index >= _runCount) return;
    Run& r = At(index);
    r.finished = true;
    _liveGens[index] = 0;
    r.failed = r.failed || failed;
}

bool Scheduler::IsFailed(uint32_t index) const { return index < _runCount && At(index).failed; }
void Scheduler::MarkFailed(uint32_t index) {
    if (index < _runCount) At(index).failed = true;
}

void Scheduler::Stop(Coroutine run) {
    if (!run || run.index >= _runCount) return;
    Run& r = At(run.index);
    if (!r.used || r.gen != run.gen) return;
    if (r.running) {
        // Destroyed once it has suspended. Unlinked now: the host may be gone by then.
        r.stopRequested = true;
        _liveGens[run.index] = 0;
        UnlinkHost(run.index);
        return;
    }
    Release(run.index);
}

void Scheduler::UnlinkHost(uint32_t index) {
    Run& r = At(index);
    if (!r.host) return;
    if (r.prevInHost != kNone)
        At(r.prevInHost).nextInHost = r.nextInHost;
    else
        r.host->_firstRun = r.nextInHost;
    if (r.nextInHost != kNone) At(r.nextInHost).prevInHost = r.prevInHost;
    r.host = nullptr;
    r.prevInHost = r.nextInHost = kNone;
}

void Scheduler::StopAllOf(Component* host) {
    if (!host) return;
    uint32_t i = host->_firstRun;
    while (i != kNone) {
        uint32_t next = At(i).nextInHost;
        Stop({i, At(i).gen});
        i = next;
    }
    // What a stopped run's teardown started or kept here on a host that has gone must still be
    // dropped at its turn in the next pass over the waits.
    if (host->_firstRun != kNone && !HandleTable::Resolve(host->HandleIndex(), host->HandleGeneration()))
        OrphanRunsOf(host);
}

void Scheduler::HostGone(Component* host) {
    StopAllOf(host);
    // The host's handle goes right after this.
    if (host->_firstRun != kNone) OrphanRunsOf(host);
}

void Scheduler::OrphanRunsOf(Component* host) {
    for (uint32_t i = host->_firstRun; i != kNone; i = At(i).nextInHost) Orphan(i);
}

void Scheduler::Orphan(uint32_t index) {
    Run& r = At(index);
    if (!r.used) return;
    r.hostGone = true;
    // Only a wait on a time can be passed over: every other wait is looked at in every pass.
    if (!r.onTimer) return;
    const Waiter e{r.order, index, r.gen, r.waitSeq, true};
    if (_inPass && e.order > _passAt && e.order < _passEnd) {
        // Still ahead in this pass.
        auto at = std::upper_bound(_due.begin() + static_cast<std::ptrdiff_t>(_dueAt), _due.end(), e,
                                   [](const Waiter& a, const Waiter& b) { return a.order < b.order; });
        _due.insert(at, e);
        return;
    }
    _orphans.push_back(e);
}

void Scheduler::Release(uint32_t index) {
    Run& r = At(index);
    if (!r.used || r.releasing) return;
    r.releasing = true;
    _liveGens[index] = 0;
    UnlinkHost(index);
    if (r.onTimer) {
        r.onTimer = false;
        ++_staleTimers;
    }
    Co::Handle root = r.root;
    r.root = nullptr;
    r.leaf = nullptr;
    r.kind = WaitKind::None;
    r.pred = {};
    // Destroying the root frame destroys the nested frames it holds.
    if (root) root.destroy();
    Run& again = At(index);
    again.used = false;
    again.releasing = false;
    if (++again.gen == 0) again.gen = 1;
    _free.push_back(index);
    --_live;
}

bool Scheduler::Waits(const Run& r, uint32_t gen, uint32_t seq) const {
    return r.used && r.gen == gen && r.waitSeq == seq && r.kind != WaitKind::None;
}

namespace {
// The time is read only for a wait on one: it stands on the run's second cache line.
bool Ready(const WaitKind kind, int64_t beginFrame, const double* wakeAt, const WaitCondition& pred,
           const TimeState& t) {
    if (t.frameCount == beginFrame) return false;
    switch (kind) {
        case WaitKind::Scaled:
            return t.time + kSlack >= *wakeAt;
        case WaitKind::Realtime:
            return t.unscaledTime + kSlack >= *wakeAt;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Until:
            return pred && pred();
        case WaitKind::While:
            return !(pred && pred());
        default:
            return false;
    }
}
}  // namespace

// Moves the waits that are due to _due, in the order they began, keeping the rest in theirs. A
// wait begun in this very frame stays for the next one, as every wait does. Whether a wait is due
// is read from its entry alone: those that are not are passed over without looking at their run.
void Scheduler::TakeDue(std::vector<Timer>& timers, double& next, double now, int64_t frame) {
    if (!(now + kSlack >= next)) return;
    double earliest = kNever;
    size_t kept = 0;
    for (const Timer& e : timers) {
        if (now + kSlack >= e.at && e.beginFrame != frame) {
            _due.push_back({e.order, e.run, e.gen, e.seq});
            continue;
        }
        if (e.at < earliest) earliest = e.at;
        timers[kept++] = e;
    }
    timers.resize(kept);
    next = earliest;
}

void Scheduler::DropStaleTimers() {
    for (auto [timers, next] : {std::pair{&_scaled, &_scaledNext}, std::pair{&_realtime, &_realtimeNext}}) {
        std::erase_if(*timers, [this](const Timer& e) {
            const Run& r = At(e.run);
            return !r.onTimer || !Waits(r, e.gen, e.seq);
        });
        *next = kNever;
        for (const Timer& e : *timers)
            if (e.at < *next) *next = e.at;
    }
    _staleTimers = 0;
}

void Scheduler::ResumeWaiting() {
    const TimeState& t = Time::State();
    _polled.insert(_polled.end(), _newPolled.begin(), _newPolled.end());
    _newPolled.clear();
    if (_staleTimers > 64 && _staleTimers * 2 > _scaled.size() + _realtime.size()) DropStaleTimers();

    auto byOrder = [](const Waiter& a, const Waiter& b) { return a.order < b.order; };
    _due.clear();
    // A frame before a list's earliest time does not call on it.
    if (t.time + kSlack >= _scaledNext) TakeDue(_scaled, _scaledNext, t.time, t.frameCount);
    const size_t scaledDue = _due.size();
    if (t.unscaledTime + kSlack >= _realtimeNext)
        TakeDue(_realtime, _realtimeNext, t.unscaledTime, t.frameCount);
    if (scaledDue > 0 && scaledDue < _due.size())
        std::inplace_merge(_due.begin(), _due.begin() + static_cast<std::ptrdiff_t>(scaledDue), _due.end(),
                           byOrder);
    if (!_orphans.empty()) {
        for (const Waiter& e : _orphans)
            if (Waits(At(e.run), e.gen, e.seq)) _due.push_back(e);
        _orphans.clear();
        std::sort(_due.begin(), _due.end(), byOrder);
    }

    // One walk over the waits looked at every frame and the due times together, in the order the
    // waits began. Runs resumed here that wait again come after every run that began waiting
    // earlier, in the next pass.
    const uint32_t epoch = _epoch;
    _inPass = true;
    _passEnd = _order;
    _dueAt = 0;
    const size_t n = _polled.size();
    size_t i = 0, kept = 0;
    for (;;) {
        const bool polledLeft = i < n, dueLeft = _dueAt < _due.size();
        if (!polledLeft && !dueLeft) break;
        const bool fromDue = dueLeft && (!polledLeft || _due[_dueAt].order < _polled[i].order);
        const Waiter e = fromDue ? _due[_dueAt++] : _polled[i++];
        _passAt = e.order;
        Run& r = At(e.run);
        if (!Waits(r, e.gen, e.seq)) {
            // A due time whose run was stopped since its wait began: its entry is gone now.
            if (fromDue && !e.orphan && _staleTimers > 0) --_staleTimers;
            continue;
        }
        if (fromDue && !e.orphan) r.onTimer = false;  // its entry has left its list
        if (r.hostGone) {
            Release(e.run);
        } else if (!Ready(r.kind, r.beginFrame, &r.wakeAt, r.pred, t)) {
            // (A gone host's time that is not due yet keeps its entry in its list.)
            if (!fromDue) _polled[kept++] = e;
            continue;
        } else {
            Resume(e.run);
        }
        if (_epoch != epoch) return;  // everything was stopped meanwhile, the lists with it
    }
    _polled.resize(kept);
    _due.clear();
    _inPass = false;
}

void Scheduler::ResumeEndOfFrame() {
    _eofWaiting.swap(_eofNew);
    _eofNew.clear();
    for (size_t i = 0; i < _eofWaiting.size(); ++i) {
        Entry e = _eofWaiting[i];
        Run& r = At(e.run);
        if (!r.used || r.gen != e.gen || r.waitSeq != e.seq || r.kind != WaitKind::EndOfFrame) continue;
        if (r.hostGone) {
            Release(e.run);
            continue;
        }
        Resume(e.run);
    }
    _eofWaiting.clear();
}

void Scheduler::StopAll() {
    for (uint32_t i = 0; i < _runCount; ++i) {
        Run& r = At(i);
        if (r.used && !r.running) Release(i);
    }
    _polled.clear();
    _newPolled.clear();
    _scaled.clear();
    _realtime.clear();
    _scaledNext = _realtimeNext = kNever;
    _due.clear();
    _orphans.clear();
    _staleTimers = 0;
    _inPass = false;
    ++_epoch;
    _eofWaiting.clear();
    _eofNew.clear();
}

}  // namespace platform
