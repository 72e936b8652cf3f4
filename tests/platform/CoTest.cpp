/*
 * Checks how coroutines run under the frame scheduler. The small coroutines at the top write to a
 * log or bump a counter, a host component starts them, and the fixture's frame stepping resumes
 * them, so the log or counter shows which frame or wait let a run go on. The cases cover timed,
 * frame and condition waits, nesting, stopping, host teardown and exceptions. Pointers handed to a
 * coroutine must stay valid for as long as it can be resumed, since it writes through them on
 * later frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Co.h"
#include "platform/Component.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

struct Host : Component {};

// The name is taken by value so that the coroutine frame owns a copy; a reference to the caller's
// temporary string would dangle after the wait.
Co Record(std::vector<std::string>* log, std::string name, float wait) {
    log->push_back(name + ":start");
    co_await Wait(wait);
    log->push_back(name + ":end");
}

// Counts once inside the start call and once per frame after that, so n whole frames leave the
// counter at n + 1. It has no end of its own and must be stopped.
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

Co DeepChain(int* n, int depth) {
    // No child suspends, so the whole loop finishes inside the start call; the frame wait below
    // then keeps the run alive long enough for a test to see it running.
    for (int i = 0; i < depth; ++i) co_await EndsAtOnce(n);
    co_await NextFrame();
}

Co StopSelf(Coroutine* self, int* after) {
    // Lets the start call return first, so that the caller has stored its handle in *self before
    // it is read.
    co_await NextFrame();
    Scheduler::Current().Stop(*self);
    ++*after;  // still runs: the run ends at its next wait
    co_await NextFrame();
    ++*after;
}

Co Throws(int* reached) {
    co_await NextFrame();
#if defined(__cpp_exceptions)
    throw std::runtime_error("boom");
#endif
    ++*reached;
}

class CoTest : public testing_support::HeadlessWorld {
  protected:
    // The base class is constructed before this member, so the world already exists when the
    // initializer makes the object.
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
    // Frames last 1/60 s: 29 of them give about 0.483 s, short of the 0.5 s wait, and the 30th
    // reaches it.
    StepFrames(29);
    EXPECT_EQ(log.size(), 1u);
    StepFrames(1);
    EXPECT_EQ(log.back(), "a:end");
}

TEST_F(CoTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeWaits) {
    std::vector<std::string> log;
    host->StartCoroutine(Record(&log, "scaled", 0.1f));
    struct Local {
        static Co Real(std::vector<std::string>* log) {
            co_await WaitRealtime(0.1f);
            log->push_back("real:end");
        }
    };
    host->StartCoroutine(Local::Real(&log));
    // Both runs are already waiting when scaled time freezes. The next second of frames ends the
    // 0.1 s realtime wait and leaves the scaled one where it was.
    Time::setTimeScale(0);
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
    // Begins one frame after b but with a zero wait, so it is due long before b's 0.2 s (12
    // frames) are up and its end is logged first.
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
    // If each finished child resumed its parent through a nested call, 200000 of them could
    // overflow the stack.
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
    };
    struct Starter : Component {
        std::vector<std::string>* log;
        void Update() override {
            // Starting from inside Update matters: the end of that same frame is still ahead, so
            // the end-of-frame wait finishes in it, while the next-frame wait is left for the
            // second frame.
            if (Time::frameCount() != 1) return;
            StartCoroutine(Local::Eof(log));
            StartCoroutine(Local::Next(log));
        }
    };
    // The pointer has no initial value, so it is set before the first frame can call Update.
    Make()->AddComponent<Starter>()->log = &log;
    StepFrames(1);
    EXPECT_EQ(log, std::vector<std::string>{"eof"});
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"eof", "next"}));
}

TEST_F(CoTest, StopByHandleAndStopFromInside) {
    int frames = 0;
    Coroutine run = host->StartCoroutine(CountFrames(&frames));
    StepFrames(3);
    host->StopCoroutine(run);
    StepFrames(3);
    // One count from the start call and three from the frames before the stop; the three frames
    // after it add nothing.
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
    // Both counters stand at 3 here, one from the start call and two from frames, so any later
    // resume would show as a 4.
    host->gameObject()->SetActive(false);
    Destroy(other);
    StepFrames(3);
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
    // A coroutine can be left only where it suspends, so the line after DestroyAll still counts;
    // the wait that follows is never resumed.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

TEST_F(CoTest, ExceptionEndsOnlyThatSequence) {
#if defined(__cpp_exceptions)
    int reached = 0, frames = 0;
    host->StartCoroutine(Throws(&reached));
    host->StartCoroutine(CountFrames(&frames));
    // The throw comes on the first of these frames. The counting run on the same host goes on to 1
    // + 3 = 4.
    StepFrames(3);
    EXPECT_EQ(reached, 0);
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
    // Two frames leave room for the second run to notice the first one's end a frame later.
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "after"}));
}

}  // namespace
