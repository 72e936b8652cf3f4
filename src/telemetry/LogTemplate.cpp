/*
 * Names and sends day-bucketed events, and times each stay in the foreground. Update adds frame
 * time to a per-stay and a running total; going to the background reports the stay and saves, and
 * coming back starts a new one. Retention0 sends on day 0 only and does not consult isSent, so a
 * caller that wants a funnel step once must ask isSent first.
 */
#include "telemetry/LogTemplate.h"

#include <cmath>
#include <vector>

#include "platform/Prefs.h"
#include "platform/Time.h"

namespace {

// The ends of the event names.
constexpr auto Retention0Suffixes = platform::EnumNames<LogTemplate::Retention0Type>({
    {LogTemplate::Retention0Type::SPLASH, "_010_Sprash"},
    {LogTemplate::Retention0Type::LOADING_0, "_020_Loading0"},
    {LogTemplate::Retention0Type::LOADING_50, "_030_Loading50"},
    {LogTemplate::Retention0Type::LOADING_100, "_040_Loading100"},
    {LogTemplate::Retention0Type::TITLE, "_010_Top"},
});
constexpr auto AllSuffixes = platform::EnumNames<LogTemplate::AllType>({
    {LogTemplate::AllType::TIME, "_SessionTime"},
    {LogTemplate::AllType::NUM, "_SessionNum"},
    {LogTemplate::AllType::Test, "_TextLog"},
});

}  // namespace

const char* LogTemplate::ToString(Retention0Type type) { return platform::NameOf(Retention0TypeNames, type); }

std::string LogTemplate::Retention0Name(Retention0Type type) {
    std::string tag = "P00";
    if (type == Retention0Type::TITLE) {
        // Pads to two digits by keeping the last two characters: 7 gives "007", then "07"; 12
        // gives "0012", then "12".
        const std::string count = "00" + LogParam::DoubleText(Data::PlayCount);
        tag = std::string(1, 'P') + count.substr(count.size() - 2);
    }
    return "Day0_" + tag + platform::NameOf(Retention0Suffixes, type);
}

std::string LogTemplate::AllName(AllType type) {
    return "Day" + std::to_string(ElapsedDay()) + platform::NameOf(AllSuffixes, type);
}

void LogTemplate::Retention0(Retention0Type type) {
    if (ElapsedDay() != 0) return;
    SendTemplateEvent(Retention0Name(type), {});
}

void LogTemplate::All(AllType type) {
    const std::string name = AllName(type);
    std::vector<LogParam> params;
    switch (type) {
        case AllType::TIME:
            // Whole seconds, still sent as a double: a stay of 90.7 goes out as 90.
            params.emplace_back("Seconds", std::floor(SessionTime));
            break;
        case AllType::NUM:
            // Sent as text in both cases, so the parameter keeps one kind: 9 gives "9", 10 and
            // above give "Over10".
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

// Asking also marks: the first call for a type returns false and writes the marker, later ones
// return true. Ask once per intended send, and send when it says false.
bool LogTemplate::isSent(Retention0Type type) {
    if (type == Retention0Type::TITLE) return false;
    const std::string key = std::string(RetentionKeyPrefix) + ToString(type);
    if (platform::Prefs::HasKey(key)) return true;
    platform::Prefs::SetInt(key, 1);
    platform::Prefs::Save();
    return false;
}

void LogTemplate::Start() {
    // Loaded before the first frame's time is added, so the stored total is not overwritten.
    InitializeOnce();
}

void LogTemplate::Update() {
    // Unscaled, so slowing or stopping the game clock does not shorten the measured stay.
    const float dt = platform::Time::unscaledDeltaTime();
    SessionTime += dt;
    Data::TotalSessionTime += dt;
    FlushWaiting();
}

void LogTemplate::OnApplicationPause(bool paused) {
    if (paused) {
        // Both reports go out before the resume branch zeroes SessionTime, which they need intact.
        All(AllType::TIME);
        All(AllType::NUM);
        // Otherwise the foreground time added since launch would never reach the store.
        Data::Save();
    } else {
        // Only the per-stay time restarts; Data::TotalSessionTime carries on across stays.
        SessionTime = 0;
    }
}
