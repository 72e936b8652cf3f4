#pragma once
// The machinery of the day-bucketed event template: its counters (stored field by field under
// "LOG_SAVE_DATA_" + field name), the once-per-run start of a day, the elapsed day since the
// first launch and the template's own waiting list. Template events go straight to
// AnalyticsManager, without the sender's common parameters.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ComponentBase.h"
#include "telemetry/LogParam.h"

class LogBase : public KestoUL::Behaviour::ComponentBase {
  public:
    static constexpr const char* SaveKeyPrefix = "LOG_SAVE_DATA_";
    static constexpr const char* RetentionKeyPrefix = "LOG_EvRetention";

    struct Data {
        static inline std::string StartDay = "YYYYMMDD";
        static inline std::string LastPlayDay = "YYYYMMDD";
        static inline float SessionCount = 0;
        static inline float TotalSessionTime = 0;
        static inline float TodaySessionCount = 0;
        static inline float PlayCount = 1;

        // Reads every field that is stored and logs it; absent or unreadable fields keep their
        // values.
        static void Load();
        // Writes every field, each write flushed.
        static void Save();
        static void Reset();
    };

    // Seconds of this stay in the foreground.
    static inline double SessionTime = 0;

    // Loads the counters and counts this launch, once per run.
    static void InitializeOnce();
    // Whole days from the calendar date of the first launch to today; 0 is the first day.
    static int32_t ElapsedDay();

    // Sends at once when the service is ready (waiting events first), else waits.
    static void SendTemplateEvent(const std::string& name, const std::vector<LogParam>& params);
    static void FlushWaiting();
    static size_t WaitingCount();

    // Forgets the run (counters back to defaults, not loaded, nothing waiting), as a new process
    // would (tests).
    static void ResetRun();
};
