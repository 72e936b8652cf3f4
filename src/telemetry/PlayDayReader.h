#pragma once
// Days since the first launch, by the local calendar. The first launch stores its moment under
// "EL_AwakeTime" as a reversible date value: UTC ticks of 100 ns since 0001-01-01 00:00 with the
// top bit set to mark a local time, written as signed decimal text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Clock.h"

class EventLogger;

class PlayDayReader {
  public:
    static constexpr const char* AwakeTimeKey = "EL_AwakeTime";

    // Reads (or, on the first launch, stores) the first-launch moment.
    explicit PlayDayReader(const EventLogger& logger);

    int32_t PlayDayCount() const { return _playDayCount; }

    // The reversible date value of a moment, marked as local time.
    static int64_t ToBinaryLocal(int64_t unixSeconds);
    // The local calendar reading of a stored value (local, UTC or unmarked); false when the text
    // is not such a value.
    static bool TryReadLocal(std::string_view text, platform::DateTime& local);
    // Whole days from the calendar date of `from` to that of `to`.
    static int32_t DaysBetween(const platform::DateTime& from, const platform::DateTime& to);

  private:
    int32_t _playDayCount = 0;
};
