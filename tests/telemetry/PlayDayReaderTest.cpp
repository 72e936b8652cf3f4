/*
 * Checks how the number of days since the first launch is worked out from a stored moment. The
 * first read stores the current time under EL_AwakeTime, and later reads compare local calendar
 * dates with it. The stored text is a 64-bit tick count whose top two bits tell whether it is
 * local, UTC or unmarked.
 */
#include <gtest/gtest.h>

#include "telemetry/EventLogger.h"
#include "telemetry/PlayDayReader.h"
#include "telemetry/TelemetryWorld.h"

namespace {

class PlayDayReaderTest : public TelemetryWorld {
  protected:
    // A new reader for each call, so nothing carries over inside the reader itself.
    int32_t Read() { return PlayDayReader(logger).PlayDayCount(); }
    EventLogger logger{"", "_"};
};

TEST_F(PlayDayReaderTest, TheFirstLaunchStoresALocalMarkedMomentThatReadsBack) {
    const int64_t now = clock.UnixSeconds();
    EXPECT_EQ(Read(), 0);
    const std::string stored = std::get<std::string>(disk.Committed().at("EL_AwakeTime"));
    // UTC ticks since year 1 with the top bit set: a negative signed value.
    const int64_t expectedTicks = (now + 62135596800LL) * 10000000LL;
    EXPECT_EQ(static_cast<uint64_t>(std::stoll(stored)), static_cast<uint64_t>(expectedTicks) | (1ULL << 63));
    platform::DateTime local;
    ASSERT_TRUE(PlayDayReader::TryReadLocal(stored, local));
    EXPECT_EQ(local, clock.LocalNow());
}

TEST_F(PlayDayReaderTest, DaysCountByTheLocalCalendarNotBy24Hours) {
    clock.Set(1700058600);  // 23:30 local (UTC+9)
    EXPECT_EQ(Read(), 0);
    clock.Advance(3600);  // 00:30 the next local day, still the same UTC day
    EXPECT_EQ(Read(), 1);
    // This lands on the 25th, ten dates after the 15th, although only 9 days and 23 hours have
    // passed since the first read.
    clock.Advance(86400 * 9 + 3600 * 22);  // 22:30, ten local days after the first
    EXPECT_EQ(Read(), 10);
}

TEST_F(PlayDayReaderTest, UtcAndUnmarkedStoredValuesAreReadToo) {
    const int64_t ticks = (1700006400LL + 62135596800LL) * 10000000LL;  // 2023-11-15 00:00 UTC
    platform::DateTime local;
    // Bit 62 marks the ticks as UTC, so nine hours are added on reading.
    ASSERT_TRUE(PlayDayReader::TryReadLocal(std::to_string(ticks | (1LL << 62)), local));
    EXPECT_EQ(local, (platform::DateTime{2023, 11, 15, 9, 0, 0}));  // UTC shown in UTC+9
    ASSERT_TRUE(PlayDayReader::TryReadLocal(std::to_string(ticks), local));
    EXPECT_EQ(local, (platform::DateTime{2023, 11, 15, 0, 0, 0}));  // already a wall-clock reading
}

TEST_F(PlayDayReaderTest, AStoredValueThatDoesNotReadBackCountsAsAFirstLaunch) {
    for (const char* bad : {"", "yesterday", "12 ", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        platform::Prefs::SetString("EL_AwakeTime", bad);
        EXPECT_EQ(Read(), 0);
        platform::DateTime local;
        // The failed read has replaced the bad text with a moment that can be read.
        EXPECT_TRUE(PlayDayReader::TryReadLocal(platform::Prefs::GetString("EL_AwakeTime"), local));
    }
}

}  // namespace
