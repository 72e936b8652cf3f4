/*
 * Checks the named timers and the coloured log line through captured log output. A timer key is
 * shared state behind free functions: starting claims it, ending releases it, and a second start
 * in between is refused with an error.
 */
#include "framework/PerformanceTime.h"

#include <gtest/gtest.h>

#include "framework/UtilLog.h"
#include "platform/Log.h"

class PerformanceTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Debug::SetCapture(true);
        // Drops lines left by earlier tests, which could otherwise satisfy a Contains check.
        platform::Debug::ClearCaptured();
    }
    void TearDown() override { platform::Debug::SetCapture(false); }
};

TEST_F(PerformanceTimeTest, SecondStartUnderARunningKeyIsRefused) {
    EXPECT_TRUE(Util::performanceTime("boot"));
    EXPECT_FALSE(Util::performanceTime("boot"));
    EXPECT_TRUE(platform::Debug::Contains("already running under boot", platform::LogLevel::Error));
    EXPECT_GE(Util::performanceTimeEnd("boot"), 0);
    EXPECT_TRUE(platform::Debug::Contains("boot : ", platform::LogLevel::Info));
    // The key is gone, so it can start again; an unknown key ends quietly.
    EXPECT_LT(Util::performanceTimeEnd("boot"), 0);
    EXPECT_TRUE(Util::performanceTime("boot"));
    // Releases the key so that it is not left running for later tests.
    Util::performanceTimeEnd("boot");
}

TEST_F(PerformanceTimeTest, ColouredLogLine) {
    Util::Log("hello", Util::LogColor::Lime);
    ASSERT_FALSE(platform::Debug::Captured().empty());
    EXPECT_EQ(platform::Debug::Captured().back().text, "<color=Lime>hello</color>");
}
