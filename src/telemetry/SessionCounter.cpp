/*
 * Counts the launch while the object is built: the stored counts and date are read, both new
 * counts worked out, and everything written back with today's date. Run builds that object on
 * first use and returns the same one until ResetRun.
 */
#include "telemetry/SessionCounter.h"

#include <cstdint>
#include <memory>

#include "platform/Clock.h"
#include "platform/Prefs.h"

namespace {
std::unique_ptr<SessionCounter> g_run;
}

SessionCounter::SessionCounter() {
    using platform::Prefs;
    const platform::DateTime today = platform::Clock::Now();
    // Stored counts are outside input: one past the largest would overflow.
    const auto next = [](int32_t stored) {
        // A negative stored count restarts at 1, 4 becomes 5, and INT32_MAX stays as it is.
        return stored < 0 ? 1 : stored == INT32_MAX ? stored : stored + 1;
    };
    _all = next(Prefs::GetInt(SessionKey, 0));
    int32_t year = 0, month = 0, day = 0;
    // The stored date must be compared before it is overwritten below. A missing part counts as
    // another day, so today's count starts at 1.
    const bool sameDay = Prefs::TryGetInt(LastYearKey, year) && Prefs::TryGetInt(LastMonthKey, month) &&
                         Prefs::TryGetInt(LastDayKey, day) && year == today.Year && month == today.Month &&
                         day == today.Day;
    _today = sameDay ? next(Prefs::GetInt(DaySessionKey, 0)) : 1;
    Prefs::SetInt(SessionKey, _all);
    Prefs::SetInt(DaySessionKey, _today);
    Prefs::SetInt(LastYearKey, today.Year);
    Prefs::SetInt(LastMonthKey, today.Month);
    Prefs::SetInt(LastDayKey, today.Day);
    Prefs::Save();
}

const SessionCounter& SessionCounter::Run() {
    if (!g_run) g_run = std::make_unique<SessionCounter>();
    return *g_run;
}

void SessionCounter::ResetRun() { g_run.reset(); }
