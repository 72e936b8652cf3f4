/*
 * Names and sends the day-bucketed events and measures the time in the foreground. Update adds
 * each frame to the session and total times and flushes waiting events; going to the background
 * sends the time and count events and saves the counters, and coming back starts a new session
 * time. Event names depend on the elapsed day, so building an every-day name also loads the
 * counters if nothing has done so yet.
 */
#include "telemetry/LogTemplate.h"

#include <cmath>
#include <vector>

#include "platform/Prefs.h"
#include "platform/Time.h"

const char* LogTemplate::ToString(Retention0Type type) {
    switch (type) {
        case Retention0Type::SPLASH:
            return "SPLASH";
        case Retention0Type::LOADING_0:
            return "LOADING_0";
        case Retention0Type::LOADING_50:
            return "LOADING_50";
        case Retention0Type::LOADING_100:
            return "LOADING_100";
        case Retention0Type::TITLE:
            return "TITLE";
    }
    return "";
}

std::string LogTemplate::Retention0Name(Retention0Type type) {
    std::string tag = "P00";
    if (type == Retention0Type::TITLE) {
        // The two zeros pad the count and the last two characters are kept: 1 becomes "001" and
        // then "01", 12 becomes "0012" and then "12".
        const std::string count = "00" + LogParam::DoubleText(Data::PlayCount);
        tag = std::string(1, 'P') + count.substr(count.size() - 2);
    }
    const char* suffix = "";
    switch (type) {
        case Retention0Type::SPLASH:
            suffix = "_010_Sprash";
            break;
        case Retention0Type::LOADING_0:
            suffix = "_020_Loading0";
            break;
        case Retention0Type::LOADING_50:
            suffix = "_030_Loading50";
            break;
        case Retention0Type::LOADING_100:
            suffix = "_040_Loading100";
            break;
        case Retention0Type::TITLE:
            suffix = "_010_Top";
            break;
    }
    // The day is fixed in the text, so the name fits only on day 0; Retention0 checks that before
    // sending.
    return "Day0_" + tag + suffix;
}

std::string LogTemplate::AllName(AllType type) {
    const char* suffix = "";
    switch (type) {
        case AllType::TIME:
            suffix = "_SessionTime";
            break;
        case AllType::NUM:
            suffix = "_SessionNum";
            break;
        case AllType::Test:
            suffix = "_TextLog";
            break;
    }
    return "Day" + std::to_string(ElapsedDay()) + suffix;
}

void LogTemplate::Retention0(Retention0Type type) {
    if (ElapsedDay() != 0) return;
    SendTemplateEvent(Retention0Name(type), {});
}

void LogTemplate::All(AllType type) {
    // The name is built first because AllName reaches InitializeOnce through ElapsedDay; the
    // counters read below are then loaded and include this launch.
    const std::string name = AllName(type);
    std::vector<LogParam> params;
    switch (type) {
        case AllType::TIME:
            // Part seconds are dropped: 125.8 is sent as 125, still as a double.
            params.emplace_back("Seconds", std::floor(SessionTime));
            break;
        case AllType::NUM:
            // Both branches give text, so the parameter keeps one kind: 9 is sent as "9", and 10
            // or more as "Over10".
            params.emplace_back("SessionCount", Data::TodaySessionCount >= 10
                                                    ? std::string("Over10")
                                                    : LogParam::DoubleText(Data::TodaySessionCount));
            break;
        case AllType::Test:
            params.emplace_back("SessionCount", static_cast<double>(Data::SessionCount));
            params.emplace_back("TodaySessionCount", static_cast<double>(Data::TodaySessionCount));
            params.emplace_back("StartDay", Data::StartDay);
            params.emplace_back("LastPlayDay", Data::LastPlayDay);
            break;
    }
    SendTemplateEvent(name, params);
}

bool LogTemplate::isSent(Retention0Type type) {
    if (type == Retention0Type::TITLE) return false;
    const std::string key = std::string(RetentionKeyPrefix) + ToString(type);
    if (platform::Prefs::HasKey(key)) return true;
    // The marker is written by the question itself, so the first call gives false and later ones
    // true, whether or not the caller then sends the event.
    platform::Prefs::SetInt(key, 1);
    platform::Prefs::Save();
    return false;
}

void LogTemplate::Start() {
    // Loaded before the first frame's time is added, so the stored total is not overwritten.
    InitializeOnce();
}

void LogTemplate::Update() {
    // Unscaled time keeps counting real seconds when the game is slowed or stopped through its
    // time scale.
    const float dt = platform::Time::unscaledDeltaTime();
    SessionTime += dt;
    Data::TotalSessionTime += dt;
    FlushWaiting();
}

void LogTemplate::OnApplicationPause(bool paused) {
    if (paused) {
        All(AllType::TIME);
        All(AllType::NUM);
        // Otherwise the foreground time added since launch would never reach the store.
        Data::Save();
    } else {
        SessionTime = 0;
    }
}
