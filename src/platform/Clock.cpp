/*
 * Converts between calendar readings, seconds counted from 1970 and a fixed text form, and holds
 * the clock the program asks for the time. The C library's tm is the bridge in both directions,
 * and FromTm serves the UTC and the local path alike. Parsing fills a scratch reading through
 * small cursor helpers and hands it over only once it has passed. The installed clock is a bare
 * pointer that is not owned, so it must outlive its installation.
 */
#include "platform/Clock.h"

#include <cstdio>
#include <ctime>

namespace platform {
namespace {

SystemClock g_system;
Clock* g_current = nullptr;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `digits` decimal digits.
bool ReadNumber(std::string_view text, size_t& pos, int digits, int& out) {
    // On failure neither pos nor out changes.
    if (pos + digits > text.size()) return false;
    int v = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += digits;
    out = v;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::FromTm(const std::tm& tm) {
    DateTime dt;
    // tm counts years from 1900 and months from 0, so 124 and 1 become 2024 and February.
    dt.Year = tm.tm_year + 1900;
    dt.Month = tm.tm_mon + 1;
    dt.Day = tm.tm_mday;
    dt.Hour = tm.tm_hour;
    dt.Minute = tm.tm_min;
    dt.Second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
    return dt;
}

int64_t DateTime::ToSeconds() const {
    std::tm tm{};
    tm.tm_year = Year - 1900;
    tm.tm_mon = Month - 1;
    tm.tm_mday = Day;
    tm.tm_hour = Hour;
    tm.tm_min = Minute;
    tm.tm_sec = Second;
    // timegm ignores the device's time zone and carries overflowing fields, so 25:00 counts as
    // 01:00 on the next day.
    return static_cast<int64_t>(timegm(&tm));
}

DateTime DateTime::FromSeconds(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    DateTime dt;
    // A time whose year does not fit tm gives the default reading, 1970/01/01 00:00:00.
    if (!gmtime_r(&t, &tm)) return dt;
    return FromTm(tm);
}

std::string DateTime::ToText() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", Year, Month, Day, Hour, Minute, Second);
    return buf;
}

bool DateTime::TryParse(std::string_view text, DateTime& out) {
    DateTime dt;
    size_t pos = 0;
    if (!ReadNumber(text, pos, 4, dt.Year) || !Expect(text, pos, '/') ||
        !ReadNumber(text, pos, 2, dt.Month) || !Expect(text, pos, '/') || !ReadNumber(text, pos, 2, dt.Day) ||
        !Expect(text, pos, ' ') || !ReadNumber(text, pos, 2, dt.Hour) || !Expect(text, pos, ':') ||
        !ReadNumber(text, pos, 2, dt.Minute) || !Expect(text, pos, ':') ||
        !ReadNumber(text, pos, 2, dt.Second) || pos != text.size()) {
        return false;
    }
    // The month is checked first because DaysInMonth uses it as an array index. 2023/02/29 fails
    // here and 2024/02/29 passes. Negatives need no check, since ReadNumber accepts no sign.
    if (dt.Month < 1 || dt.Month > 12 || dt.Day < 1 || dt.Day > DaysInMonth(dt.Year, dt.Month) ||
        dt.Hour > 23 || dt.Minute > 59 || dt.Second > 59) {
        return false;
    }
    out = dt;
    return true;
}

Clock& Clock::Current() { return g_current ? *g_current : g_system; }
void Clock::Install(Clock* clock) { g_current = clock; }

int64_t SystemClock::UnixSeconds() const { return static_cast<int64_t>(std::time(nullptr)); }

DateTime SystemClock::ToLocal(int64_t unixSeconds) const {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // If the zone conversion fails, the UTC reading stands in for the local one.
    if (!localtime_r(&t, &tm)) return DateTime::FromSeconds(unixSeconds);
    return DateTime::FromTm(tm);
}

}  // namespace platform
