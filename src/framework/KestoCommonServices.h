#pragma once
// How the framework reaches the services that live above it (sound, advertising, analytics,
// notifications, attribution). The app start-up fills these in when it wires the services into
// the "Common" scene; an empty lookup reads as "not registered yet" and an empty action does
// nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Component;
}

struct KestoDirectLogParam {
    std::string Name;
    int64_t Value = 0;
};

struct KestoCommonServices {
    // The registered instances (or null); boot waits until all of them answer.
    std::function<platform::Component*()> SoundManager;
    std::function<platform::Component*()> AdsManager;
    std::function<platform::Component*()> AnalyticsManager;

    // A rewarded video or an interstitial is on screen.
    std::function<bool()> IsAdShowing;
    // An event straight to the analytics service (no common parameters).
    std::function<void(const std::string& eventName, const std::vector<KestoDirectLogParam>& params)>
        SendDirectEvent;
    // An event of the catalogue by its key name, through the event sender.
    std::function<void(const std::string& logKeyName)> SendLog;
    // Drops the scene-scoped sound clips and their reference counts.
    std::function<void()> UnloadSoundDataAll;
    // Configures and starts the app-open-ad service; calls back when it is initialised.
    std::function<void(std::function<void()> onComplete)> InitializeAppOpenAds;

    std::function<void()> ClearAllNotifications;
    std::function<void(const std::string& id, const std::string& name, const std::string& description)>
        RegisterNotificationChannel;
    std::function<void()> RequestNotificationPermission;
    // Connects the install-attribution service.
    std::function<void()> ConnectAttribution;
};
