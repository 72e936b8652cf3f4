/*
 * Pins the clock layer: date-times survive the trip through text and second counts, malformed or
 * impossible texts are refused, a test can swap in a clock it moves by hand, and the system
 * clock's zone offset stays within plausible bounds.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

using platform::Clock;
using platform::DateTime;
using platform::FakeClock;

namespace {

TEST(ClockTest, DateTimeTextRoundTripsToTheSecond) {
    const DateTime dt{2024, 2, 29, 23, 59, 58};
    EXPECT_EQ(dt.ToText(), "2024/02/29 23:59:58");
    DateTime back;
    ASSERT_TRUE(DateTime::TryParse(dt.ToText(), back));
    EXPECT_EQ(back, dt);
    EXPECT_EQ(DateTime::FromSeconds(dt.ToSeconds()), dt);
}

TEST(ClockTest, TextsThatAreNotOursDoNotParse) {
    for (const char* text :
         {"", "YYYYMMDD", "2024/02/30 00:00:00", "2023/02/29 00:00:00", "2024/13/01 00:00:00",
          "2024/01/01 24:00:00", "2024/01/01 00:60:00", "2024/01/01 00:00:00 ", "2024-01-01 00:00:00",
          "2024/1/1 0:00:00", "5/1/2024 1:04:05 PM"}) {
        DateTime out;
        EXPECT_FALSE(DateTime::TryParse(text, out)) << text;
    }
}

TEST(ClockTest, FakeClockMovesAndKeepsItsZone) {
    // Starts at second 0 with a zone nine hours ahead of UTC, so local time reads 09:00 while UTC
    // reads 00:00. After 25 more hours local time is 34 hours past the first midnight: day two,
    // 10:00.
    FakeClock fake(0, 9 * 3600);
    platform::ScopedClock scoped(fake);
    EXPECT_EQ(Clock::Now().ToText(), "1970/01/01 09:00:00");
    EXPECT_EQ(Clock::UtcNowStatic().ToText(), "1970/01/01 00:00:00");
    fake.AdvanceHours(25);
    EXPECT_EQ(Clock::NowUnix(), 25 * 3600);
    EXPECT_EQ(Clock::Now().ToText(), "1970/01/02 10:00:00");
}

TEST(ClockTest, SystemClockLocalTimeIsWithinADayOfUtc) {
    platform::SystemClock sys;
    const int64_t now = sys.UnixSeconds();
    const int64_t offset = sys.ToLocal(now).ToSeconds() - now;
    EXPECT_LE(std::abs(offset), 15 * 3600);
}

}  // namespace
