#pragma once
// How the framework reaches the services that live above it (sound, advertising, analytics,
// notifications, attribution). The game's boot installs one (GameBoot::InstallServices). Each
// method's body here is what the framework gets while none is installed: a lookup reads as "not
// registered yet" and an action does nothing, so an implementation overrides only what it has.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Service.h"

namespace platform {
class Component;
}

struct KestoDirectLogParam {
    std::string Name;
    int64_t Value = 0;
};

class ICommonServices {
  public:
    virtual ~ICommonServices() = default;

    // The registered instances (or null); boot waits until all of them answer.
    virtual platform::Component* SoundManager() { return nullptr; }
    virtual platform::Component* AdsManager() { return nullptr; }
    virtual platform::Component* AnalyticsManager() { return nullptr; }

    // A rewarded video or an interstitial is on screen.
    virtual bool IsAdShowing() { return false; }
    // An event straight to the analytics service (no common parameters).
    virtual void SendDirectEvent(const std::string& /*eventName*/,
                                 const std::vector<KestoDirectLogParam>& /*params*/) {}
    // An event of the catalogue by its key name, through the event sender.
    virtual void SendLog(const std::string& /*logKeyName*/) {}
    // Drops the scene-scoped sound clips and their reference counts.
    virtual void UnloadSoundDataAll() {}
    // Configures and starts the app-open-ad service; calls back when it is initialised (the
    // fallback never starts it, so never calls back).
    virtual void InitializeAppOpenAds(std::function<void()> /*onComplete*/) {}

    virtual void ClearAllNotifications() {}
    virtual void RegisterNotificationChannel(const std::string& /*id*/, const std::string& /*name*/,
                                             const std::string& /*description*/) {}
    virtual void RequestNotificationPermission() {}
    // Connects the install-attribution service.
    virtual void ConnectAttribution() {}

    // The installed services, or the fallbacks above.
    static ICommonServices& Get() {
        static ICommonServices none;
        ICommonServices* s = platform::Service<ICommonServices>::Get();
        return s ? *s : none;
    }
};
