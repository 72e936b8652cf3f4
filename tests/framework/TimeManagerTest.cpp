/*
 * Steps TimeManager through frames of chosen length and checks the Unix time it reports, and that
 * waiting coroutines go on only after a start time is set.
 */
#include "framework/TimeManager.h"

#include <gtest/gtest.h>

#include "platform/Co.h"
#include "platform/Time.h"
#include "support/HeadlessWorld.h"

namespace {

// The flag is written after the wait, so it must outlive the coroutine.
platform::Co MarkWhenClockReady(bool* flag) {
    co_await TimeManager::InitWaitAsync();
    *flag = true;
}

class TimeManagerTest : public testing_support::HeadlessWorld {
  protected:
    TimeManager* tm = Make("TimeManager")->AddComponent<TimeManager>();
};

}  // namespace

TEST_F(TimeManagerTest, RunsTheTimeStampForwardByTruncatedScaledFrameTime) {
    EXPECT_FALSE(tm->Initialized());
    tm->SetStartTimeUnix(1000);
    EXPECT_TRUE(tm->Initialized());
    // Raises the frame time cap so that 0.5 s frames count in full: 6 * 0.5 = 3, giving 1003.
    engine.time().maximumDeltaTime = 1.0f;
    StepFrames(6, 0.5f);
    EXPECT_EQ(tm->GetCurrentTimeUnix(), 1003);
    EXPECT_EQ(tm->GetElapsedTimeSeconds(1001), 2);

    tm->SetStartTimeUnix(2000);
    // The float sum of 90 frames stays just under 3, so truncation gives 2002, not 2003.
    StepFrames(90, 1.0f / 30.0f);
    EXPECT_LT(tm->ElapsedTimeSecond(), 3.0f);
    EXPECT_EQ(tm->CurrentTimeUnix(), 2002);

    tm->SetCurrentTimeUnix(5000);
    platform::Time::setTimeScale(0);
    StepFrames(60);
    platform::Time::setTimeScale(1);
    EXPECT_EQ(tm->GetCurrentTimeUnix(), 5000);
    EXPECT_EQ(tm->StartTimeUnix(), 5000);
    EXPECT_TRUE(tm->Initialized());
}

TEST_F(TimeManagerTest, InitWaitAsyncEndsOnlyOnceTheClockIsReady) {
    bool ended = false;
    struct Host : platform::Component {};
    auto* host = Make("host")->AddComponent<Host>();
    host->StartCoroutine(MarkWhenClockReady(&ended));
    StepFrames(5);
    EXPECT_FALSE(ended);
    tm->SetStartTimeUnix(1);
    StepFrames(1);
    EXPECT_TRUE(ended);
}
