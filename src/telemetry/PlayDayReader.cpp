/*
 * Works out how many calendar days have passed since the first launch. The constructor reads the
 * stored first moment, or stores the current one when none can be read, and compares local dates.
 * The moment is kept as decimal text of a 64-bit number: the low 62 bits count 100-nanosecond
 * ticks from year 1, and the top two bits tell how to read them.
 */
#include "telemetry/PlayDayReader.h"

#include <charconv>

#include "platform/Prefs.h"

namespace {

constexpr uint64_t kLocalMask = 0x8000000000000000ULL;
constexpr uint64_t kUtcMask = 0x4000000000000000ULL;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;
constexpr int64_t kUnixEpochSeconds = 62'135'596'800LL;  // 0001-01-01 to 1970-01-01

// Rounds down instead of towards zero, so -1 divided by 86400 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t PlayDayReader::ToBinaryLocal(int64_t unixSeconds) {
    int64_t ticks = (unixSeconds + kUnixEpochSeconds) * kTicksPerSecond;
    if (ticks < 0) ticks += kTicksCeiling;
    // The mark is the sign bit, so the stored text is a negative number. The ticks themselves are
    // counted in UTC and become local time only when read.
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalMask);
}

bool PlayDayReader::TryReadLocal(std::string_view text, platform::DateTime& local) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: an empty text or "123x" is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    const auto bits = static_cast<uint64_t>(value);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    if (bits & kLocalMask) {
        // A local moment just after year 1 in a zone west of UTC is stored wrapped round.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        if (ticks < 0 || ticks > kMaxTicks) return false;
        local = platform::Clock::Current().ToLocal(FloorDiv(ticks, kTicksPerSecond) - kUnixEpochSeconds);
        return true;
    }
    if (ticks > kMaxTicks) return false;
    const int64_t seconds = FloorDiv(ticks, kTicksPerSecond) - kUnixEpochSeconds;
    // Unmarked values are a wall-clock reading already.
    local = (bits & kUtcMask) ? platform::Clock::Current().ToLocal(seconds)
                              : platform::DateTime::FromSeconds(seconds);
    return true;
}

// Times of day are dropped first, so 23:59 to 00:01 the next day is 1, and 00:01 to 23:59 on one
// date is 0. An earlier second date gives a negative result.
int32_t PlayDayReader::DaysBetween(const platform::DateTime& from, const platform::DateTime& to) {
    const platform::DateTime a{from.Year, from.Month, from.Day, 0, 0, 0};
    const platform::DateTime b{to.Year, to.Month, to.Day, 0, 0, 0};
    return static_cast<int32_t>(FloorDiv(b.ToSeconds() - a.ToSeconds(), 86400));
}

PlayDayReader::PlayDayReader(const EventLogger& logger) {
    using platform::Prefs;
    const int64_t now = platform::Clock::NowUnix();
    std::string stored;
    platform::DateTime first;
    if (Prefs::TryGetString(AwakeTimeKey, stored) && !stored.empty() && TryReadLocal(stored, first)) {
        // Both moments are converted with the current time zone, so the count follows the dates as
        // the device sees them now.
        _playDayCount = DaysBetween(first, platform::Clock::Current().ToLocal(now));
        return;
    }
    // First launch, or a stored moment that does not read back: today is day 0.
    Prefs::SetString(AwakeTimeKey, std::to_string(ToBinaryLocal(now)));
    Prefs::Save();
    _playDayCount = 0;
}
