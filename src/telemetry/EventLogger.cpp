#include "telemetry/EventLogger.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "telemetry/AnalyticsManager.h"

namespace {

std::optional<std::vector<std::string>> g_sentLogs;
// The stored form of the list as last written, and how many names it held: the list only ever
// grows, so the same count is the same text, and an event sent again (an interstitial's, every
// minute) does not build the document anew.
std::string g_sentText;
size_t g_sentTextCount = SIZE_MAX;

std::vector<std::string>& Loaded() {
    if (g_sentLogs) return *g_sentLogs;
    g_sentLogs.emplace();
    g_sentTextCount = SIZE_MAX;
    std::string text;
    if (!platform::Prefs::TryGetString(EventLogger::SentLogsKey, text)) return *g_sentLogs;
    // A stored list that does not read back counts as empty.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return *g_sentLogs;
    const auto it = doc.find("_sentLogs");
    if (it == doc.end() || !it->is_array()) return *g_sentLogs;
    for (const auto& entry : *it) {
        if (!entry.is_string()) continue;
        const std::string name = entry.get<std::string>();
        if (std::find(g_sentLogs->begin(), g_sentLogs->end(), name) == g_sentLogs->end())
            g_sentLogs->push_back(name);
    }
    return *g_sentLogs;
}

}  // namespace

EventLogger::EventLogger(std::string dayPrefix, std::string daySuffix)
    : _dayPrefix(std::move(dayPrefix)), _daySuffix(std::move(daySuffix)) {}

void EventLogger::SendLog(const ILogEvent& logEvent) {
    if (!logEvent.CanSend()) return;
    SendLog(logEvent.GenerateEventName(), logEvent.GetParameters(), logEvent.UseDayPrefix(),
            logEvent.SameLogRepeatState());
}

void EventLogger::SendLog(const std::string& sendEventName, const std::vector<LogParam>& parameters,
                          bool useDayPrefix, ESameLogRepeatState repeatState) {
    SendLogToAnalytics(sendEventName, parameters, repeatState);
}

void EventLogger::SendLogToAnalytics(const std::string& eventName, const std::vector<LogParam>& parameters,
                                     ESameLogRepeatState repeatState) {
    // Every events are remembered too, so a Once event is also held back when its name went out
    // earlier as Every.
    if (repeatState == ESameLogRepeatState::Once && WasSent(eventName)) return;
    AnalyticsManager* analytics = AnalyticsManager::Inst();
    if (!analytics) {
        // Not marked as sent: a Once event must still go out when the service is there.
        platform::Debug::LogWarning("EventLogger: no analytics service; dropped " + eventName);
        return;
    }
    if (parameters.empty())
        analytics->SendLogEvent(eventName);
    else if (parameters.size() == 1)
        analytics->SendLogEvent(eventName, parameters.front());
    else
        analytics->SendLogEvents(eventName, parameters);
    // Comes after the hand-over, so only names that were passed to the manager count as sent.
    Remember(eventName);
}

const std::vector<std::string>& EventLogger::SentLogs() { return Loaded(); }

bool EventLogger::WasSent(const std::string& eventName) {
    const auto& list = Loaded();
    return std::find(list.begin(), list.end(), eventName) != list.end();
}

void EventLogger::ResetRun() {
    g_sentLogs.reset();
    g_sentTextCount = SIZE_MAX;
}

void EventLogger::Remember(const std::string& eventName) {
    auto& list = Loaded();
    if (std::find(list.begin(), list.end(), eventName) == list.end()) list.push_back(eventName);
    if (g_sentTextCount != list.size()) {
        nlohmann::json doc = {{"_sentLogs", list}};
        g_sentText = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        g_sentTextCount = list.size();
    }
    platform::Prefs::SetString(SentLogsKey, g_sentText);
    platform::Prefs::Save();
}
