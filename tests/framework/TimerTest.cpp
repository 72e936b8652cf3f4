/*
 * Checks Timer both registered with a TimerManager, which counts it down each frame, and
 * unregistered, where time is changed by direct calls. Reaching zero fires the end listeners, one
 * of which, present from the start, stops the timer. Listeners and destructors can therefore
 * change the manager's list while it is being updated.
 */
#include "framework/Timer.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/TimeManager.h"
#include "framework/TimerManager.h"
#include "support/HeadlessWorld.h"

using KestoUL::Utils::Timer;

namespace {

class TimerTest : public testing_support::HeadlessWorld {
  protected:
    TimerManager* mgr = Make("Timers")->AddComponent<TimerManager>();
};

}  // namespace

TEST_F(TimerTest, CountsDownWhileRegisteredAndEndsOnce) {
    Timer t;
    int ends = 0;
    t.AddTimerEndEvent([&] { ++ends; });
    t.SetTime(0.5f, 100);
    t.Start();
    // A second Start must not register the timer twice, or it would count down at double speed.
    t.Start();
    EXPECT_EQ(mgr->TimerCount(), 1u);
    StepSeconds(0.25f);
    EXPECT_TRUE(t.IsActive());
    StepSeconds(0.5f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(mgr->ContainsTimer(&t));  // the first end listener stops it

    // Past zero: clamped to 0 and one end event; adding keeps it going.
    Timer s;
    int sEnds = 0;
    s.AddTimerEndEvent([&] { ++sEnds; });
    s.SetTime(2, 0);
    s.AddTime(1, 5);
    EXPECT_FLOAT_EQ(s.params().OriginTime, 3);
    // 3 - 10 would be -7; the time stops at 0 and the stamp still moves to 7.
    s.SubTime(10, 7);
    EXPECT_EQ(s.Time(), 0.0f);
    EXPECT_EQ(s.params().TimeStamp, 7);
    EXPECT_EQ(sEnds, 1);
    // Asking again at zero fires the listeners again.
    EXPECT_TRUE(s.CheckEndEvent());
    EXPECT_EQ(sEnds, 2);
}

TEST_F(TimerTest, EndListenersMayStopOrDestroyOtherTimers) {
    auto first = std::make_unique<Timer>();
    auto second = std::make_unique<Timer>();
    first->SetTime(0.01f, 0);
    second->SetTime(0.01f, 0);
    // Destroys a timer that is still registered, in the middle of the manager's update.
    first->AddTimerEndEvent([&] { second.reset(); });
    first->Start();
    second->Start();
    StepFrames(2);
    EXPECT_EQ(mgr->TimerCount(), 0u);

    // Without its stop listener a timer stays registered, and going away unregisters it.
    auto kept = std::make_unique<Timer>();
    kept->RemoveTimerEndEvent(kept->StopListener());
    kept->SetTime(0.01f, 0);
    kept->Start();
    StepFrames(2);
    EXPECT_TRUE(mgr->ContainsTimer(kept.get()));
    kept.reset();
    EXPECT_EQ(mgr->TimerCount(), 0u);
    // One more frame would touch the destroyed timer if it were still listed.
    StepFrames(1);
}

TEST_F(TimerTest, UpdateTimeStampRecountsFromTheTrustedClock) {
    auto* tm = Make("TimeManager")->AddComponent<TimeManager>();
    tm->SetStartTimeUnix(1000);
    Timer t;
    // Stamped at 990 and recounted at 1000, 10 of the 60 seconds are gone.
    t.SetTime(60, 990);
    t.UpdateTimeStamp(1000);
    EXPECT_FLOAT_EQ(t.Time(), 50);
    EXPECT_EQ(t.params().TimeStamp, 1000);
    int ends = 0;
    t.AddTimerEndEvent([&] { ++ends; });
    tm->SetCurrentTimeUnix(2000);
    t.UpdateTimeStamp(2000);
    EXPECT_EQ(t.Time(), 0.0f);
    EXPECT_EQ(ends, 1);
}
