#pragma once
// Hands events to AnalyticsManager and remembers every event name ever sent, under
// "EL_SentLogs" in the store. The remembered list is one per process, whichever logger sent the
// name, so two loggers never overwrite each other's entries.
#include <string>
#include <vector>

#include "telemetry/ILogEvent.h"
#include "telemetry/LogParam.h"

class EventLogger {
  public:
    static constexpr const char* SentLogsKey = "EL_SentLogs";

    // The prefix and suffix are kept for the day-bucketed names but never applied.
    EventLogger(std::string dayPrefix, std::string daySuffix);

    const std::string& DayPrefix() const { return _dayPrefix; }
    const std::string& DaySuffix() const { return _daySuffix; }

    void SendLog(const ILogEvent& logEvent);
    void SendLog(const std::string& sendEventName, const std::vector<LogParam>& parameters, bool useDayPrefix,
                 ESameLogRepeatState repeatState);
    void SendLogToAnalytics(const std::string& eventName, const std::vector<LogParam>& parameters,
                            ESameLogRepeatState repeatState);

    // Every name sent so far, in first-sent order (read from the store on first use).
    static const std::vector<std::string>& SentLogs();
    static bool WasSent(const std::string& eventName);
    // Forgets the list held in memory, as a new process would (tests).
    static void ResetRun();

  private:
    static void Remember(const std::string& eventName);

    std::string _dayPrefix;
    std::string _daySuffix;
};
