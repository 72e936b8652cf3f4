#pragma once
// The launch counter: launches ever and launches today (local calendar day), counted once per
// run and stored under "SC_Session", "SC_DaySession" and the date of the last launch.
#include <cstdint>

class SessionCounter {
  public:
    static constexpr const char* SessionKey = "SC_Session";
    static constexpr const char* DaySessionKey = "SC_DaySession";
    static constexpr const char* LastYearKey = "SC_lastYear";
    static constexpr const char* LastMonthKey = "SC_lastMonth";
    static constexpr const char* LastDayKey = "SC_lastDay";

    // Counts this launch: reads the stored counts, adds one, stores and flushes.
    SessionCounter();

    int32_t AllSessionCount() const { return _all; }
    int32_t TodaySessionCount() const { return _today; }

    // The counter of this run, made (and the launch counted) on first use. Every user of the
    // counts shares it, so a launch is never counted twice.
    static const SessionCounter& Run();
    // Forgets this run's counter, as a new process would (tests).
    static void ResetRun();

  private:
    int32_t _all = 0;
    int32_t _today = 0;
};
