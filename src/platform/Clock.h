#pragma once
// The device clock. Everything that asks "what time is it" goes through Clock::Current(), so
// tests can install a FakeClock and move the device 25 hours on.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform {

// A wall-clock reading (local or UTC), to the second.
struct DateTime {
    int Year = 1970;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    // Seconds since 1970-01-01 00:00 of this wall-clock reading taken as if it were UTC. The
    // difference of two local readings is the wall-clock time between them.
    int64_t ToSeconds() const;
    static DateTime FromSeconds(int64_t seconds);
    static DateTime FromTm(const std::tm& tm);
    DateTime AddSeconds(int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }

    // "yyyy/MM/dd HH:mm:ss", the form the save records store.
    std::string ToText() const;
    // Accepts exactly the form ToText writes, with valid field ranges; anything else fails.
    static bool TryParse(std::string_view text, DateTime& out);

    bool operator==(const DateTime&) const = default;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t UnixSeconds() const = 0;
    // The local wall clock at the given instant.
    virtual DateTime ToLocal(int64_t unixSeconds) const = 0;

    DateTime LocalNow() const { return ToLocal(UnixSeconds()); }
    DateTime UtcNow() const { return DateTime::FromSeconds(UnixSeconds()); }

    // The installed clock (the system clock unless a test installed another). Install(nullptr)
    // goes back to the system clock; the caller keeps ownership.
    static Clock& Current();
    static void Install(Clock* clock);

    static int64_t NowUnix() { return Current().UnixSeconds(); }
    static DateTime Now() { return Current().LocalNow(); }
    static DateTime UtcNowStatic() { return Current().UtcNow(); }
};

// The device's own clock and time zone.
class SystemClock final : public Clock {
  public:
    int64_t UnixSeconds() const override;
    DateTime ToLocal(int64_t unixSeconds) const override;
};

// A clock that stands still until told otherwise; its time zone is a fixed offset from UTC.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(int64_t unixSeconds = 1700000000, int64_t utcOffsetSeconds = 0)
        : _unix(unixSeconds), _offset(utcOffsetSeconds) {}
    int64_t UnixSeconds() const override { return _unix; }
    DateTime ToLocal(int64_t unixSeconds) const override {
        return DateTime::FromSeconds(unixSeconds + _offset);
    }
    void Set(int64_t unixSeconds) { _unix = unixSeconds; }
    void Advance(int64_t seconds) { _unix += seconds; }
    void AdvanceHours(double hours) { _unix += static_cast<int64_t>(hours * 3600.0); }
    void SetUtcOffset(int64_t seconds) { _offset = seconds; }

  private:
    int64_t _unix;
    int64_t _offset;
};

// Installs a clock for the lifetime of the guard (tests).
class ScopedClock {
  public:
    explicit ScopedClock(Clock& clock) { Clock::Install(&clock); }
    ~ScopedClock() { Clock::Install(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace platform
