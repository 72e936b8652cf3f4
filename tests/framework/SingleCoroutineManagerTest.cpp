/*
 * Exercises a manager that runs queued coroutines one at a time on a host component. Routines
 * write to a shared log, so its order shows what ran and what was cut off. Start runs the first
 * step inside the call, and later steps run as the tests advance frames. Several tests stop,
 * restart or destroy the manager from inside a routine it is running, once within Start and once
 * after a wait, because the manager is on the call stack in different ways. Many also check that
 * the scheduler has no coroutine left.
 */
#include "framework/SingleCoroutineManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/FuncAnimatorManager.h"
#include "platform/Component.h"
#include "platform/Time.h"
#include "support/HeadlessWorld.h"

using namespace platform;
using Util::FuncAnimatorManager;
using Util::SingleCoroutineManager;

namespace {

struct Host : Component {};

using Log = std::vector<std::string>;

// The name is taken by value because a queued routine may first run long after the call that made
// it, when a temporary string would be gone. The log is a pointer and must outlive the routine.
Co Step(Log* log, std::string name, float wait) {
    log->push_back(name + ":start");
    co_await Wait(wait);
    log->push_back(name + ":end");
}

// Stops the manager it runs in, from its first step or after a wait.
Co StopsItsManager(SingleCoroutineManager* mgr, Log* log, bool afterWait) {
    if (afterWait) co_await NextFrame();
    mgr->Stop();
    log->push_back("stopped");
    co_await NextFrame();
    log->push_back("after");  // never reached: the run ends at its next wait
}

// Replaces itself with another routine from inside its own step.
Co RestartsItsManager(SingleCoroutineManager* mgr, Log* log, bool afterWait) {
    if (afterWait) co_await NextFrame();
    // The replacement runs up to its first wait inside this call, so its start is logged before
    // the next line.
    mgr->Start(Step(log, "replacement", 0.1f));
    log->push_back("old goes on");
    co_await NextFrame();
    log->push_back("old after");
}

// Takes the address of the owning pointer so that the routine can delete the manager running it.
// The routine's own frame must stay valid up to its next wait, as it still uses log after the
// reset.
Co DestroysItsManager(std::unique_ptr<SingleCoroutineManager>* holder, Log* log, bool afterWait) {
    if (afterWait) co_await NextFrame();
    holder->reset();
    log->push_back("destroyed");
    co_await NextFrame();
    log->push_back("after");
}

class SingleCoroutineManagerTest : public testing_support::HeadlessWorld {
  protected:
    Host* host = Make("host")->AddComponent<Host>();
    Log log;
};

TEST_F(SingleCoroutineManagerTest, QueuedRoutinesRunStrictlyInOrder) {
    SingleCoroutineManager mgr(host);
    mgr.Queue(Step(&log, "a", 0.1f)).Queue(Step(&log, "b", 0.0f)).Queue(Step(&log, "c", 0.1f));
    // Creating and queueing a routine must not run its body, or the order would depend on when it
    // was queued.
    EXPECT_TRUE(log.empty());  // queueing starts nothing
    mgr.Start();
    EXPECT_EQ(log, Log{"a:start"});
    EXPECT_TRUE(mgr.IsProcessing());
    StepSeconds(1);
    EXPECT_EQ(log, (Log{"a:start", "a:end", "b:start", "b:end", "c:start", "c:end"}));
    EXPECT_FALSE(mgr.IsProcessing());
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

TEST_F(SingleCoroutineManagerTest, StartWithARoutineRunsOlderEntriesFirst) {
    SingleCoroutineManager mgr(host);
    mgr.Queue(Step(&log, "a", 0.1f)).Queue(Step(&log, "b", 0.1f));
    // The routine passed to Start joins the end of the queue, so a and b still run before c.
    mgr.Start(Step(&log, "c", 0.1f));
    StepSeconds(1);
    EXPECT_EQ(log, (Log{"a:start", "a:end", "b:start", "b:end", "c:start", "c:end"}));
}

TEST_F(SingleCoroutineManagerTest, RoutinesThatEndAtOnceChainWithinTheStartCall) {
    FuncAnimatorManager mgr(host);
    // If each finished routine started the next from within itself, this would nest 5000 calls
    // deep.
    for (int i = 0; i < 5000; ++i) mgr.Call([&] { log.push_back("x"); });
    mgr.Start();
    EXPECT_EQ(log.size(), 5000u);
    EXPECT_FALSE(mgr.IsProcessing());
    EXPECT_EQ(mgr.QueuedCount(), 0u);
}

TEST_F(SingleCoroutineManagerTest, StopKeepsTheRestOfTheQueueForTheNextStart) {
    SingleCoroutineManager mgr(host);
    mgr.Queue(Step(&log, "a", 0.5f)).Queue(Step(&log, "b", 0.1f));
    mgr.Start();
    StepFrames(2);
    mgr.Stop();
    EXPECT_FALSE(mgr.IsProcessing());
    StepSeconds(1);
    // The interrupted routine is dropped, not paused: a:end never appears, even after the next
    // Start.
    EXPECT_EQ(log, Log{"a:start"});
    EXPECT_EQ(mgr.QueuedCount(), 1u);
    mgr.Start();
    StepSeconds(1);
    EXPECT_EQ(log, (Log{"a:start", "b:start", "b:end"}));
}

TEST_F(SingleCoroutineManagerTest, ARunThatStopsItsOwnManagerEndsAtItsNextWait) {
    // False stops the manager while Start is still on the stack; true stops it when the scheduler
    // resumes the routine.
    for (bool afterWait : {false, true}) {
        SCOPED_TRACE(afterWait ? "after a wait" : "in its first step");
        log.clear();
        SingleCoroutineManager mgr(host);
        mgr.Queue(StopsItsManager(&mgr, &log, afterWait)).Queue(Step(&log, "next", 0));
        mgr.Start();
        StepFrames(5);
        EXPECT_EQ(log, Log{"stopped"});
        EXPECT_FALSE(mgr.IsProcessing());
        EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
        EXPECT_EQ(mgr.QueuedCount(), 1u);  // the queue waits for the next Start
    }
}

TEST_F(SingleCoroutineManagerTest, AQueueRestartedFromInsideItsOwnStepRunsOnlyTheReplacement) {
    for (bool afterWait : {false, true}) {
        SCOPED_TRACE(afterWait ? "after a wait" : "in its first step");
        log.clear();
        SingleCoroutineManager mgr(host);
        mgr.Start(RestartsItsManager(&mgr, &log, afterWait));
        StepSeconds(1);
        // The missing "old after" shows that the old routine ended at its next wait instead of
        // running beside the replacement.
        EXPECT_EQ(log, (Log{"replacement:start", "old goes on", "replacement:end"}));
        EXPECT_FALSE(mgr.IsProcessing());
        EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
    }
}

TEST_F(SingleCoroutineManagerTest, DestroyingTheManagerStopsItsRun) {
    auto mgr = std::make_unique<SingleCoroutineManager>(host);
    mgr->Queue(Step(&log, "a", 0.5f)).Queue(Step(&log, "b", 0));
    mgr->Start();
    // Leaves a in the middle of its 0.5 second wait, so the reset has a live run to stop.
    StepFrames(2);
    mgr.reset();
    StepSeconds(1);
    EXPECT_EQ(log, Log{"a:start"});
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);

    // From inside its own step, before or after its first wait.
    for (bool afterWait : {false, true}) {
        log.clear();
        auto holder = std::make_unique<SingleCoroutineManager>(host);
        // The holder's address stays valid for the whole loop body, even after the manager it
        // owned is deleted.
        holder->Queue(DestroysItsManager(&holder, &log, afterWait)).Queue(Step(&log, "next", 0));
        holder->Start();
        StepFrames(5);
        EXPECT_EQ(log, Log{"destroyed"});
        // The routine reset this very pointer, so it is null here.
        EXPECT_EQ(holder, nullptr);
        EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
    }
}

TEST_F(SingleCoroutineManagerTest, AGoneHostStopsTheRunAndNothingStartsAgain) {
    SingleCoroutineManager mgr(host);
    mgr.Queue(Step(&log, "a", 0.5f)).Queue(Step(&log, "b", 0));
    mgr.Start();
    Destroy(host->gameObject());
    // Gives the destruction a frame to take effect before the manager is asked about its run.
    StepFrames(1);
    EXPECT_FALSE(mgr.IsProcessing());
    mgr.Start();
    mgr.Start(Step(&log, "c", 0));
    StepSeconds(1);
    EXPECT_EQ(log, Log{"a:start"});
}

TEST_F(SingleCoroutineManagerTest, ADeactivatedHostStopsTheRunAndKeepsTheQueue) {
    SingleCoroutineManager mgr(host);
    mgr.Queue(Step(&log, "a", 0.5f)).Queue(Step(&log, "b", 0.1f));
    mgr.Start();
    host->gameObject()->SetActive(false);
    // Unlike the destroyed host above, deactivation is checked without stepping a frame.
    EXPECT_FALSE(mgr.IsProcessing());
    mgr.Start();  // an inactive host starts nothing, and nothing is dropped
    EXPECT_EQ(mgr.QueuedCount(), 1u);
    host->gameObject()->SetActive(true);
    mgr.Start();
    StepSeconds(1);
    // The run of a was lost with the deactivation; b was still queued and runs on the Start after
    // the host is active again.
    EXPECT_EQ(log, (Log{"a:start", "b:start", "b:end"}));
}

TEST_F(SingleCoroutineManagerTest, AnAnimatorChainRunsItsStepsOneAfterAnother) {
    FuncAnimatorManager mgr(host);
    std::vector<float> ratios;
    // Stopping an idle manager must do no harm to what is queued afterwards.
    mgr.Stop();
    mgr.Call([&] { log.push_back("prepare"); })
        .Queue(Step(&log, "move", 0.2f))
        .Delay(0.1f, [&] { log.push_back("delayed@" + std::to_string(Time::frameCount())); })
        .Delay(0.1f)
        .Call(nullptr)
        .Queue(0, [&](float r) {
            ratios.push_back(r);
            log.push_back("finish@" + std::to_string(Time::frameCount()));
        });
    mgr.Start();
    EXPECT_EQ(log, (Log{"prepare", "move:start"}));
    // The 0.2 second wait takes 12 frames and each 0.1 second delay takes 6, hence 12, 18 and 24.
    StepSeconds(1);
    // move ends on frame 12, the delay on 18, the plain wait on 24; the last step runs inside it.
    EXPECT_EQ(log, (Log{"prepare", "move:start", "move:end", "delayed@18", "finish@24"}));
    EXPECT_EQ(ratios, std::vector<float>{1.0f});

    log.clear();
    // Start takes the callback before the duration, the reverse of Queue above. The finished
    // manager can be used again, and the last ratio is exactly 1.
    mgr.Start([&](float r) { ratios.push_back(r); }, 0.1f);
    EXPECT_TRUE(mgr.IsProcessing());
    StepSeconds(0.5f);
    EXPECT_EQ(ratios.back(), 1.0f);
    EXPECT_FALSE(mgr.IsProcessing());
}

}  // namespace
