/*
 * Keeps the launch and session counters in static fields backed by the preferences, and sends
 * template events to the analytics manager or queues them until it is ready. InitializeOnce loads
 * the counters, rolls the daily one over and saves; ElapsedDay calls it first, so merely asking
 * for the day also counts the launch. SendTemplateEvent and FlushWaiting share one queue that
 * lives only in memory, so events still waiting when the process ends are lost.
 */
#include "telemetry/LogBase.h"

#include <utility>

#include "framework/UtilLog.h"
#include "platform/Clock.h"
#include "platform/Prefs.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/PlayDayReader.h"

namespace {

struct Waiting {
    std::string name;
    std::vector<LogParam> params;
};

bool g_initialized = false;
std::vector<Waiting> g_waiting;

std::string Key(const char* field) { return std::string(LogBase::SaveKeyPrefix) + field; }

// Tries the float form first and falls back to an integer, so a counter stored as the integer 3
// still loads, as 3.0. With neither stored, nothing is logged.
void LoadField(const char* field, float& value) {
    const std::string key = Key(field);
    int32_t i = 0;
    if (platform::Prefs::TryGetFloat(key, value)) {
    } else if (platform::Prefs::TryGetInt(key, i)) {
        value = static_cast<float>(i);
    } else {
        return;
    }
    Util::Log("load Log SaveData" + std::string(field) + " : " + LogParam::DoubleText(value),
              Util::LogColor::Yellow);
}

void LoadField(const char* field, std::string& value) {
    if (!platform::Prefs::TryGetString(Key(field), value)) return;
    Util::Log("load Log SaveData" + std::string(field) + " : " + value, Util::LogColor::Yellow);
}

void SaveField(const char* field, float value) {
    platform::Prefs::SetFloat(Key(field), value);
    platform::Prefs::Save();
}

void SaveField(const char* field, const std::string& value) {
    platform::Prefs::SetString(Key(field), value);
    platform::Prefs::Save();
}

// A missing manager counts as not ready. Deliver uses the instance unchecked, so it must run only
// after this has returned true.
bool ServiceReady() {
    const AnalyticsManager* analytics = AnalyticsManager::Inst();
    return analytics && analytics->Initialized();
}

void Deliver(const Waiting& e) {
    if (e.params.empty())
        AnalyticsManager::Inst()->SendLogEvent(e.name);
    else
        AnalyticsManager::Inst()->SendLogEvents(e.name, e.params);
}

}  // namespace

void LogBase::Data::Load() {
    LoadField("StartDay", StartDay);
    LoadField("LastPlayDay", LastPlayDay);
    LoadField("SessionCount", SessionCount);
    LoadField("TotalSessionTime", TotalSessionTime);
    LoadField("TodaySessionCount", TodaySessionCount);
    LoadField("PlayCount", PlayCount);
}

void LogBase::Data::Save() {
    SaveField("StartDay", StartDay);
    SaveField("LastPlayDay", LastPlayDay);
    SaveField("SessionCount", SessionCount);
    SaveField("TotalSessionTime", TotalSessionTime);
    SaveField("TodaySessionCount", TodaySessionCount);
    SaveField("PlayCount", PlayCount);
}

void LogBase::Data::Reset() {
    StartDay = "YYYYMMDD";
    LastPlayDay = "YYYYMMDD";
    SessionCount = 0;
    TotalSessionTime = 0;
    TodaySessionCount = 0;
    PlayCount = 1;
}

void LogBase::InitializeOnce() {
    if (g_initialized) return;
    g_initialized = true;
    Data::Load();
    const platform::DateTime now = platform::Clock::Now();
    platform::DateTime parsed;
    // A stored date that does not read back counts as never stamped.
    if (Data::StartDay == "YYYYMMDD" || !platform::DateTime::TryParse(Data::StartDay, parsed)) {
        Data::StartDay = Data::LastPlayDay = now.ToText();
    }
    // Only a later calendar date restarts the daily count: last play at 23:50 and a launch at
    // 00:10 give 1 day, while a clock set back gives a negative number and the count goes on. This
    // must run before LastPlayDay is overwritten below, or the difference would be 0.
    if (!platform::DateTime::TryParse(Data::LastPlayDay, parsed) ||
        PlayDayReader::DaysBetween(parsed, now) > 0) {
        Data::TodaySessionCount = 0;
    }
    Data::SessionCount += 1;
    Data::TodaySessionCount += 1;
    Data::LastPlayDay = now.ToText();
    Data::Save();
}

int32_t LogBase::ElapsedDay() {
    InitializeOnce();
    platform::DateTime start;
    if (!platform::DateTime::TryParse(Data::StartDay, start)) return 0;
    return PlayDayReader::DaysBetween(start, platform::Clock::Now());
}

void LogBase::SendTemplateEvent(const std::string& name, const std::vector<LogParam>& params) {
    if (!ServiceReady()) {
        g_waiting.push_back({name, params});
        return;
    }
    // Waiting events are older: they go first.
    FlushWaiting();
    Deliver({name, params});
}

void LogBase::FlushWaiting() {
    if (!ServiceReady() || g_waiting.empty()) return;
    // The queue is emptied before the first delivery, so an event queued meanwhile cannot disturb
    // this loop.
    std::vector<Waiting> waiting = std::move(g_waiting);
    g_waiting.clear();
    for (const auto& e : waiting) Deliver(e);
}

size_t LogBase::WaitingCount() { return g_waiting.size(); }

// The stored preferences stay, so the next InitializeOnce loads them again and counts another
// launch.
void LogBase::ResetRun() {
    Data::Reset();
    SessionTime = 0;
    g_initialized = false;
    g_waiting.clear();
}
