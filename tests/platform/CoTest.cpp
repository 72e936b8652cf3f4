/*
 * Drives coroutines on a headless engine, frame by frame, and checks when each one resumes and
 * what ends it. A run starts inside StartCoroutine, goes on to its first wait, and is then resumed
 * by the scheduler as frames are stepped. Most tests note their progress in a shared log or
 * counter that outlives the run, and compare it after a set number of frames. The frames are a
 * sixtieth of a second long, which the expected frame numbers rest on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Co.h"
#include "platform/Component.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

struct Host : Component {};

// name is taken by value because a coroutine keeps copies of its parameters; a reference to a
// temporary string would dangle after the first wait.
Co Record(std::vector<std::string>* log, std::string name, float wait) {
    log->push_back(name + ":start");
    co_await Wait(wait);
    log->push_back(name + ":end");
}

// Counts once in the starting call and once per frame after that, so n frames give n + 1.
Co CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

Co Nested(std::vector<std::string>* log) {
    log->push_back("outer:before");
    co_await Record(log, "inner", 0.1f);
    log->push_back("outer:after");
}

Co EndsAtOnce(int* n) {
    ++*n;
    co_return;
}

// Each child finishes within its co_await. The closing wait keeps the run alive after the loop, so
// the test can look at it before it ends.
Co DeepChain(int* n, int depth) {
    for (int i = 0; i < depth; ++i) co_await EndsAtOnce(n);
    co_await NextFrame();
}

// Takes the address of the handle because the handle is assigned only when StartCoroutine returns,
// which is after this body has begun. The first wait puts off reading it until then.
Co StopSelf(Coroutine* self, int* after) {
    co_await NextFrame();
    Scheduler::Current().Stop(*self);
    ++*after;  // still runs: the run ends at its next wait
    co_await NextFrame();
    ++*after;
}

Co DelayCount(int* ends) {
    co_await Wait(10);
    ++*ends;
}

// Waits on a condition where DelayCount waits on a time, so both sorts of wait are covered.
// Neither comes due in the single frame its test steps.
Co UntilCount(int* ends) {
    co_await WaitUntil([] { return Time::frameCount() >= 100; });
    ++*ends;
}

Co Throws(int* reached) {
    co_await NextFrame();
#if defined(__cpp_exceptions)
    // Thrown after a wait, so it leaves the body while the scheduler is resuming it, not inside
    // the StartCoroutine call.
    throw std::runtime_error("boom");
#endif
    ++*reached;
}

class CoTest : public testing_support::HeadlessWorld {
  protected:
    // Member initialisers run after the base class is constructed, so the headless world is
    // already there when the host is made.
    Host* host = Make("host")->AddComponent<Host>();
};

TEST_F(CoTest, FirstStepRunsInsideTheStartCall) {
    std::vector<std::string> log;
    host->StartCoroutine(Record(&log, "a", 1));
    EXPECT_EQ(log, std::vector<std::string>{"a:start"});
}

TEST_F(CoTest, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
    std::vector<std::string> log;
    host->StartCoroutine(Record(&log, "a", 0.5f));
    // 29 frames are about 0.483 s; the 30th reaches 0.5 s.
    StepFrames(29);
    EXPECT_EQ(log.size(), 1u);
    StepFrames(1);
    EXPECT_EQ(log.back(), "a:end");
}

TEST_F(CoTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeWaits) {
    std::vector<std::string> log;
    host->StartCoroutine(Record(&log, "scaled", 0.1f));
    // Static functions rather than capturing lambdas: a lambda's captures live in the lambda
    // object, not in the coroutine, and would be gone once it is destroyed.
    struct Local {
        static Co Real(std::vector<std::string>* log) {
            co_await WaitRealtime(0.1f);
            log->push_back("real:end");
        }
    };
    host->StartCoroutine(Local::Real(&log));
    Time::setTimeScale(0);
    // One real second passes while scaled time stands still, so only the 0.1 s realtime wait can
    // end.
    StepSeconds(1);
    EXPECT_EQ(log, (std::vector<std::string>{"scaled:start", "real:end"}));
    Time::setTimeScale(1);
    StepSeconds(0.2f);
    EXPECT_EQ(log.back(), "scaled:end");
}

TEST_F(CoTest, WaitsResumeInTheOrderTheyBegan) {
    std::vector<std::string> log;
    host->StartCoroutine(Record(&log, "b", 0.2f));
    StepFrames(1);
    // A zero wait begun after frame 1 ends on frame 2, long before b, whose 0.2 s run out on frame
    // 12. Starting order decides only between waits that end on the same frame.
    host->StartCoroutine(Record(&log, "a", 0.0f));
    StepSeconds(0.5f);
    // Both are due by the frame b wakes, but a began waiting later.
    EXPECT_EQ(log, (std::vector<std::string>{"b:start", "a:start", "a:end", "b:end"}));
}

TEST_F(CoTest, NestedSequenceRunsToItsEndThenTheParentGoesOn) {
    std::vector<std::string> log;
    host->StartCoroutine(Nested(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer:before", "inner:start"}));
    StepSeconds(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:before", "inner:start", "inner:end", "outer:after"}));
}

TEST_F(CoTest, DeepChainsOfSequencesThatEndAtOnceDoNotGrowTheStack) {
    int n = 0;
    // All 200000 children run inside this one call. If each finished child resumed its parent
    // through a nested call, the stack would grow with the count.
    Coroutine run = host->StartCoroutine(DeepChain(&n, 200000));
    EXPECT_EQ(n, 200000);
    EXPECT_TRUE(Scheduler::Current().IsRunning(run));
    StepFrames(1);
    EXPECT_FALSE(Scheduler::Current().IsRunning(run));
}

TEST_F(CoTest, EndOfFrameResumesInTheSameFrameNextFrameInTheNext) {
    std::vector<std::string> log;
    struct Local {
        static Co Eof(std::vector<std::string>* log) {
            co_await EndOfFrame();
            log->push_back("eof");
        }
        static Co Next(std::vector<std::string>* log) {
            co_await NextFrame();
            log->push_back("next");
        }
        static Co NoTime(std::vector<std::string>* log) {
            co_await Wait(0);
            log->push_back("no time");
        }
    };
    // The runs are started from Update because the end of a frame can only be awaited within that
    // same frame when the frame is already under way.
    struct Starter : Component {
        std::vector<std::string>* log;
        void Update() override {
            if (Time::frameCount() != 1) return;
            StartCoroutine(Local::Eof(log));
            StartCoroutine(Local::Next(log));
            StartCoroutine(Local::NoTime(log));  // due at once, but a wait lasts into the next frame
        }
    };
    Make()->AddComponent<Starter>()->log = &log;
    StepFrames(1);
    EXPECT_EQ(log, std::vector<std::string>{"eof"});
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"eof", "next", "no time"}));
}

TEST_F(CoTest, StopByHandleAndStopFromInside) {
    int frames = 0;
    Coroutine run = host->StartCoroutine(CountFrames(&frames));
    StepFrames(3);
    host->StopCoroutine(run);
    StepFrames(3);
    // One count from the start call plus three frames; the three frames after the stop add
    // nothing.
    EXPECT_EQ(frames, 4);
    host->StopCoroutine(run);  // stale handle: harmless

    Coroutine self;
    int after = 0;
    self = host->StartCoroutine(StopSelf(&self, &after));
    StepFrames(5);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(Scheduler::Current().IsRunning(self));
}

TEST_F(CoTest, DestroyedOrDeactivatedHostStopsItsRuns) {
    int a = 0, b = 0;
    GameObject* other = Make("other");
    Host* otherHost = other->AddComponent<Host>();
    host->StartCoroutine(CountFrames(&a));
    otherHost->StartCoroutine(CountFrames(&b));
    StepFrames(2);
    host->gameObject()->SetActive(false);
    Destroy(other);
    StepFrames(3);
    // Both counters stay at one start plus two frames, so neither deactivation nor destruction
    // lets a run resume once more.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
    // An inactive host starts nothing.
    EXPECT_FALSE(host->StartCoroutine(CountFrames(&a)));
}

Co TearsEverythingDown(Engine* e, int* after) {
    co_await NextFrame();
    e->DestroyAll();  // frees the host while this run is still on the stack
    ++*after;
    co_await NextFrame();
    ++*after;
}

TEST_F(CoTest, RunThatDestroysItsOwnHostEndsSafely) {
    int after = 0;
    host->StartCoroutine(TearsEverythingDown(&engine, &after));
    StepFrames(3);
    // The increment right after DestroyAll still runs, so the coroutine's own memory has to last
    // until its next wait, which is never resumed.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

TEST_F(CoTest, ExceptionEndsOnlyThatSequence) {
#if defined(__cpp_exceptions)
    int reached = 0, frames = 0;
    host->StartCoroutine(Throws(&reached));
    host->StartCoroutine(CountFrames(&frames));
    StepFrames(3);
    EXPECT_EQ(reached, 0);
    // One start plus three frames: the neighbour on the same host misses no frame because of the
    // exception.
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(Debug::Contains("boom", LogLevel::Error));
#endif
}

TEST_F(CoTest, WaitUntilAndWaitRun) {
    bool flag = false;
    std::vector<std::string> log;
    struct Local {
        static Co Until(bool* flag, std::vector<std::string>* log) {
            co_await WaitUntil([flag] { return *flag; });
            log->push_back("until");
        }
        static Co AfterRun(Coroutine run, std::vector<std::string>* log) {
            co_await WaitRun(run);
            log->push_back("after");
        }
    };
    Coroutine u = host->StartCoroutine(Local::Until(&flag, &log));
    host->StartCoroutine(Local::AfterRun(u, &log));
    StepFrames(5);
    EXPECT_TRUE(log.empty());
    flag = true;
    // Two frames leave room for the second run to notice in a later frame that the first has
    // ended.
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "after"}));
}

// Waits of every kind that all end on frame 3 resume in the order they began, whichever list of
// the scheduler holds them; a run that waits again in that pass goes behind all of them.
TEST_F(CoTest, WaitsOfEveryKindResumeInTheOrderTheyBegan) {
    struct Local {
        // The wait is passed by value, so each run holds its own copy and does not depend on the
        // table it came from.
        static Co Log(std::vector<std::string>* log, std::string name, WaitAwaiter w) {
            co_await w;
            log->push_back(name);
        }
        // Starts before the others, but its second wait begins only in frame 2, after theirs, so
        // it comes last in frame 3.
        static Co Twice(std::vector<std::string>* log) {
            co_await WaitUntil([] { return Time::frameCount() >= 2; });
            co_await NextFrame();
            log->push_back("again");
        }
    };
    std::vector<std::string> log;
    host->StartCoroutine(Local::Twice(&log));
    const struct {
        const char* name;
        WaitAwaiter wait;
    } cases[] = {
        {"until", WaitUntil([] { return Time::frameCount() >= 3; })},
        {"scaled", Wait(0.04f)},
        {"realtime", WaitRealtime(0.04f)},
        {"while", WaitWhile([] { return Time::frameCount() < 3; })},
        {"scaled-sooner", Wait(0.035f)},
        {"realtime-sooner", WaitRealtime(0.035f)},
    };
    // Frame 2 ends at about 0.033 s and frame 3 at 0.05 s, so waits of 0.035 s and 0.04 s both end
    // on frame 3. The shorter ones still resume later because they began later.
    for (const auto& c : cases) host->StartCoroutine(Local::Log(&log, c.name, c.wait));
    StepFrames(2);
    EXPECT_TRUE(log.empty());
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "scaled", "realtime", "while", "scaled-sooner",
                                             "realtime-sooner", "again"}));
}

TEST_F(CoTest, DestroyedHostStopsWaitsOfEveryKind) {
    struct Local {
        static Co Log(int* resumed, WaitAwaiter w) {
            co_await w;
            ++*resumed;
        }
    };
    const WaitAwaiter waits[] = {Wait(0.05f), WaitRealtime(0.05f), NextFrame(), EndOfFrame(),
                                 WaitUntil([] { return true; })};
    for (const WaitAwaiter& w : waits) {
        int resumed = 0;
        GameObject* obj = Make("doomed");
        obj->AddComponent<Host>()->StartCoroutine(Local::Log(&resumed, w));
        EXPECT_EQ(Scheduler::Current().RunningCount(), 1u);
        Destroy(obj);
        // Twelve frames are enough for any of these waits to end, the 0.05 s ones by frame 3. The
        // condition that is already true would resume in the very first frame, so the runs have to
        // be stopped before that frame looks at its waits.
        StepSeconds(0.2f);
        EXPECT_EQ(resumed, 0) << static_cast<int>(w.kind);
        EXPECT_EQ(Scheduler::Current().RunningCount(), 0u) << static_cast<int>(w.kind);
    }
}

// A run stopped and another started in its place within one frame: the new run takes the old
// one's slot, and the old one's wait must neither wake it early nor hold it.
TEST_F(CoTest, RunStartedWhereAStoppedOneWaitedKeepsItsOwnWait) {
    std::vector<std::string> log;
    // This wait would end on frame 3. If its leftover entry woke the run now in the same slot,
    // "new:end" would appear then, instead of on frame 7, when 0.1 s have passed since frame 1.
    Coroutine old = host->StartCoroutine(Record(&log, "old", 0.05f));
    struct Swapper : Component {
        Coroutine* old;
        std::vector<std::string>* log;
        void Update() override {
            if (Time::frameCount() != 1) return;
            StopCoroutine(*old);
            StartCoroutine(Record(log, "new", 0.1f));
        }
    };
    auto* swapper = Make("swapper")->AddComponent<Swapper>();
    swapper->old = &old;
    swapper->log = &log;
    StepFrames(6);  // frame 6: 0.1 s since the new wait began on frame 1 is not over yet
    EXPECT_EQ(log, (std::vector<std::string>{"old:start", "new:start"}));
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"old:start", "new:start", "new:end"}));
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

// Calls back into the scheduler from a destructor, so one stop can happen in the middle of
// another.
struct StopOnExit {
    Coroutine* other;
    ~StopOnExit() { Scheduler::Current().Stop(*other); }
};

Co StopsAnotherWhenStopped(Coroutine* other) {
    // The guard lives in the coroutine's frame across the wait, so stopping the run destroys it
    // and thereby stops the other run too.
    StopOnExit guard{other};
    co_await Wait(10);
}

// Runs left on a host whose object was destroyed (one started on it after the destroy, one that
// the host's stopping missed because a stopped run's teardown stopped its neighbour) are dropped
// by the frame's pass over the waits, before LateUpdate, not left to wait out their time.
TEST_F(CoTest, RunsLeftOnAGoneHostAreDroppedByTheNextPass) {
    GameObject* obj = Make("doomed");
    Host* doomed = obj->AddComponent<Host>();
    int ends = 0;
    Coroutine missed = doomed->StartCoroutine(DelayCount(&ends));
    Coroutine missedToo = doomed->StartCoroutine(UntilCount(&ends));
    Coroutine neighbour = doomed->StartCoroutine(DelayCount(&ends));
    // Started last, next to the run it will stop, so that its teardown changes the host's set of
    // runs while the host is stopping them.
    doomed->StartCoroutine(StopsAnotherWhenStopped(&neighbour));
    struct Probe : Component {
        GameObject* obj;
        Host* doomed;
        int* ends;
        Coroutine missed, missedToo, late;
        // These begin as true so that the checks fail if LateUpdate never gets to record anything.
        bool missedInLate = true, missedTooInLate = true, lateInLate = true;
        void Update() override {
            if (Time::frameCount() != 1) return;
            Destroy(obj);
            // The destroyed object is only marked at this point and is torn down later in the
            // frame, so its host can still be called.
            late = doomed->StartCoroutine(DelayCount(ends));
        }
        void LateUpdate() override {
            if (Time::frameCount() != 1) return;
            missedInLate = Scheduler::Current().IsRunning(missed);
            missedTooInLate = Scheduler::Current().IsRunning(missedToo);
            lateInLate = Scheduler::Current().IsRunning(late);
        }
    };
    auto* probe = Make("probe")->AddComponent<Probe>();
    probe->obj = obj;
    probe->doomed = doomed;
    probe->ends = &ends;
    probe->missed = missed;
    probe->missedToo = missedToo;
    StepFrames(1);
    // The start on the marked host did give a run, so its absence in LateUpdate means it was
    // dropped, not refused.
    EXPECT_TRUE(probe->late);
    EXPECT_FALSE(probe->missedInLate);
    EXPECT_FALSE(probe->missedTooInLate);
    EXPECT_FALSE(probe->lateInLate);
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
    EXPECT_EQ(ends, 0);
}

// Many runs stopped while they wait on long times leave entries behind that are cleared in bulk;
// the waits still going keep their times and their order.
TEST_F(CoTest, WaitsGoOnInOrderWhenManyStoppedRunsAreCleared) {
    std::vector<std::string> log;
    host->StartCoroutine(Record(&log, "first", 0.5f));
    std::vector<Coroutine> stopped;
    for (int i = 0; i < 300; ++i) {
        stopped.push_back(host->StartCoroutine(Record(&log, "stopped", 100)));
        // Placed among the runs to be stopped, so clearing their entries has to keep one in the
        // middle as well as those at both ends.
        if (i == 150) host->StartCoroutine(Record(&log, "middle", 0.4f));
    }
    host->StartCoroutine(Record(&log, "last", 0.45f));
    for (Coroutine run : stopped) host->StopCoroutine(run);
    // Each stopped run logged its start before it was stopped; removing those 300 lines leaves
    // only the three waits under test.
    log.erase(std::remove(log.begin(), log.end(), "stopped:start"), log.end());
    // 27 frames cover "middle" (0.4 s, frame 24) and "last" (0.45 s, frame 27). "first" needs 30,
    // which the three frames of the next step supply.
    StepSeconds(0.45f);
    EXPECT_EQ(log, (std::vector<std::string>{"first:start", "middle:start", "last:start", "middle:end",
                                             "last:end"}));
    StepSeconds(0.05f);
    EXPECT_EQ(log.back(), "first:end");
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

}  // namespace
