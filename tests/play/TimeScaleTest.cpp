/*
 * Checks how pauses of the time scale nest and which scale returns when they end. Each test gets
 * its own time state, installed before the session is reset.
 */
#include <gtest/gtest.h>

#include "platform/Time.h"
#include "play/ConstSession.h"

namespace {

class TimeScaleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Time::Install(&state);
        Const::Session::Reset();
    }
    void TearDown() override {
        // The state is taken out only after the session's reset, and before the member itself is
        // destroyed.
        Const::Session::Reset();
        platform::Time::Install(nullptr);
    }
    static float Scale() { return platform::Time::timeScale(); }

    platform::TimeState state;
};

TEST_F(TimeScaleTest, NestedPausesNeedOneRestoreEachAndResumeAtTheOuterScale) {
    platform::Time::setTimeScale(1.5f);
    Const::Session::SetTimeScale(0);
    Const::Session::SetTimeScale(0);
    EXPECT_EQ(Scale(), 0);

    Const::Session::RestoreTimeScale();
    EXPECT_EQ(Scale(), 0);  // the inner pause is still held

    Const::Session::RestoreTimeScale();
    EXPECT_EQ(Scale(), 1.5f);

    // Released for good: another restore changes nothing.
    Const::Session::RestoreTimeScale();
    EXPECT_EQ(Scale(), 1.5f);
}

TEST_F(TimeScaleTest, AReleaseResumesAtTheRememberedScaleNotTheGivenOne) {
    platform::Time::setTimeScale(2);
    Const::Session::SetTimeScale(-1);  // any value <= 0 pauses
    EXPECT_EQ(Scale(), 0);
    // A positive value ends the pause, but the scale goes back to the 2 it had before; the 5 is
    // dropped.
    Const::Session::SetTimeScale(5);
    EXPECT_EQ(Scale(), 2);
}

TEST_F(TimeScaleTest, ARestoreWithoutAPauseGoesBackToTheLaunchScale) {
    platform::Time::setTimeScale(0.25f);
    Const::Session::RestoreTimeScale();
    EXPECT_EQ(Scale(), 1);
}

}  // namespace
