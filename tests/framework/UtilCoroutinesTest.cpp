/*
 * Runs the coroutine helpers on a host component and records when and with what value they call
 * back. StartCoroutine runs a coroutine up to its first wait before returning, so some calls are
 * expected before any frame is stepped. Mark notes the frame number of each call, and the expected
 * numbers follow from a frame of 1/60 s, where 0.5 s is 30 frames. Animation helpers pass a
 * progress ratio instead, checked for its range and its end value.
 */
#include "framework/UtilCoroutines.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/DisposableCoroutine.h"
#include "framework/DisposableCoroutines.h"
#include "platform/Component.h"
#include "platform/Time.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

struct Host : Component {};

// Records the phase of the frame in which calls happen: end-of-frame calls come after LateUpdate.
struct PhaseProbe : Component {
    bool afterLate = false;
    void Update() override { afterLate = false; }
    void LateUpdate() override { afterLate = true; }
};

class UtilCoroutinesTest : public testing_support::HeadlessWorld {
  protected:
    Host* host = Make("host")->AddComponent<Host>();
    std::vector<int64_t> frames;  // frame of each call
    // The callback holds a pointer to the fixture, so it must not be called once the test is over.
    std::function<void()> Mark() {
        return [this] { frames.push_back(Time::frameCount()); };
    }
};

TEST_F(UtilCoroutinesTest, DelayRunsAtOnceForZeroOtherwiseAfterItsTime) {
    host->StartCoroutine(Util::DelayCoroutine(0, Mark()));
    EXPECT_EQ(frames, std::vector<int64_t>{0});  // before the start call returned
    host->StartCoroutine(Util::DelayCoroutine(0.5f, Mark()));
    host->StartCoroutine(Util::DelayCoroutine(0.1f, nullptr));  // an empty callback is skipped
    StepFrames(40);
    EXPECT_EQ(frames, (std::vector<int64_t>{0, 30}));
}

TEST_F(UtilCoroutinesTest, SetTimeoutAlwaysWaitsFirst) {
    host->StartCoroutine(Util::SetTimeoutCoroutine(Mark(), 0));
    EXPECT_TRUE(frames.empty());
    StepFrames(1);
    EXPECT_EQ(frames, std::vector<int64_t>{1});
    host->StartCoroutine(Util::SetTimeoutCoroutine(Mark(), 0.25f));
    // Started in frame 1, and 0.25 s is 15 frames, so the call falls in frame 16.
    StepFrames(20);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 16}));
}

TEST_F(UtilCoroutinesTest, IntervalRepeatsUntilItsHostGoes) {
    host->StartCoroutine(Util::SetIntervalCoroutine(0.5f, Mark()));
    // 1.6 s is 96 frames, which leaves out the next call at frame 120.
    StepSeconds(1.6f);
    EXPECT_EQ(frames, (std::vector<int64_t>{0, 30, 60, 90}));
    Destroy(host->gameObject());
    StepSeconds(1);
    EXPECT_EQ(frames.size(), 4u);
}

TEST_F(UtilCoroutinesTest, TickCountsWholeIntervals) {
    // ceil(1 / 0.3) is 4 calls, 18 frames apart, the first of them at once.
    Coroutine run = host->StartCoroutine(Util::TickCoroutine(1, 0.3f, Mark()));
    StepSeconds(2);
    EXPECT_EQ(frames, (std::vector<int64_t>{0, 18, 36, 54}));
    EXPECT_FALSE(Scheduler::Current().IsRunning(run));

    // A fine interval does not gain or lose a call through rounding: ceil(1 / 0.1) = 10.
    frames.clear();
    host->StartCoroutine(Util::TickCoroutine(1, 0.1f, Mark()));
    StepSeconds(2);
    EXPECT_EQ(frames.size(), 10u);

    frames.clear();
    // A total time of 0 gives no calls at all, and the run is over before StartCoroutine returns.
    run = host->StartCoroutine(Util::TickCoroutine(0, 0.3f, Mark()));
    EXPECT_TRUE(frames.empty());
    EXPECT_FALSE(Scheduler::Current().IsRunning(run));
}

TEST_F(UtilCoroutinesTest, AnimationWithoutDurationCallsOneAtOnce) {
    std::vector<float> calls;
    host->StartCoroutine(Util::AnimationCoroutine([&](float r) { calls.push_back(r); }, 0));
    EXPECT_EQ(calls, std::vector<float>{1.0f});
    StepFrames(3);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UtilCoroutinesTest, AnimationStartsAtZeroEndsAtExactlyOneAtTheEndOfFrames) {
    PhaseProbe* probe = Make("probe")->AddComponent<PhaseProbe>();
    StepFrames(1);
    std::vector<float> calls;
    bool allAtEndOfFrame = true;
    Coroutine run = host->StartCoroutine(Util::AnimationCoroutine(
        [&](float r) {
            calls.push_back(r);
            // The first call comes from inside StartCoroutine, outside any frame phase, so only
            // the later ones are checked.
            if (calls.size() > 1 && !probe->afterLate) allAtEndOfFrame = false;
        },
        0.5f));
    ASSERT_EQ(calls, std::vector<float>{0.0f});
    StepSeconds(1);
    EXPECT_FALSE(Scheduler::Current().IsRunning(run));
    EXPECT_TRUE(allAtEndOfFrame);
    EXPECT_EQ(calls.back(), 1.0f);
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_GT(calls[i], calls[i - 1]);
    // 0, then one step of frame time per frame: 30 frames to reach 0.5 s.
    EXPECT_EQ(calls.size(), 31u);
}

TEST_F(UtilCoroutinesTest, ElapsedTimeIsNeverZeroNorAboveOneAndEndsAfterTheLastWait) {
    StepFrames(1);  // a frame time to count from
    std::vector<float> calls;
    Coroutine run =
        host->StartCoroutine(Util::ElapsedTimeCoroutine(0.25f, [&](float r) { calls.push_back(r); }));
    ASSERT_EQ(calls.size(), 1u);
    // The current frame's time is counted before the first call, so the ratio starts near (1/60) /
    // 0.25 = 0.067 and not at 0 as in AnimationCoroutine.
    EXPECT_GT(calls[0], 0.0f);
    while (calls.back() < 1.0f && Time::frameCount() < 100) StepFrames(1);
    EXPECT_EQ(calls.back(), 1.0f);
    EXPECT_TRUE(Scheduler::Current().IsRunning(run));  // still waits for the end of a frame
    StepFrames(1);
    EXPECT_FALSE(Scheduler::Current().IsRunning(run));
    for (float r : calls) {
        EXPECT_GT(r, 0.0f);
        EXPECT_LE(r, 1.0f);
    }

    // A duration of 0 is over at the first call, never NaN.
    calls.clear();
    host->StartCoroutine(Util::ElapsedTimeCoroutine(0, [&](float r) { calls.push_back(r); }));
    StepFrames(2);
    EXPECT_EQ(calls, std::vector<float>{1.0f});
}

TEST_F(UtilCoroutinesTest, PromiseAllCallsOnceWhenTheLastRunHasEnded) {
    int ends = 0;
    // The longest run stands first, so the order of ending differs from the order in the list.
    std::vector<Coroutine> runs = {host->StartCoroutine(Util::DelayCoroutine(0.5f, nullptr)),
                                   host->StartCoroutine(Util::DelayCoroutine(0.1f, nullptr)),
                                   host->StartCoroutine(Util::DelayCoroutine(0.3f, nullptr))};
    host->StartCoroutine(Util::PromiseAll(runs, [&] {
        ++ends;
        frames.push_back(Time::frameCount());
    }));
    StepSeconds(1);
    EXPECT_EQ(ends, 1);
    EXPECT_LE(frames.at(0), 31);  // the frame after the last one ended at the latest

    // Runs that are already over do not hold it up.
    ends = 0;
    // The handles belong to finished runs, so the callback comes before StartCoroutine returns.
    host->StartCoroutine(Util::PromiseAll(runs, [&] { ++ends; }));
    EXPECT_EQ(ends, 1);
}

TEST_F(UtilCoroutinesTest, DisposablesStopTheirRuns) {
    int a = 0, b = 0, c = 0;
    // An interval of 0 calls once at the start and then once per frame: 1 + 2 frames = 3 by the
    // time of Dispose, and the three frames after it add nothing.
    DisposableCoroutine one(host->StartCoroutine(Util::SetIntervalCoroutine(0, [&] { ++a; })), host);
    DisposableCoroutines many(host);
    many.Add(host->StartCoroutine(Util::SetIntervalCoroutine(0, [&] { ++b; })))
        .Add(host->StartCoroutine(Util::SetIntervalCoroutine(0, [&] { ++c; })));
    StepFrames(2);
    one.Dispose();
    many.Dispose();
    one.Dispose();  // twice is harmless
    StepFrames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 3);
    // Stopped runs must leave the scheduler as well, not merely stop calling.
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

}  // namespace
