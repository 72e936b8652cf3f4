#pragma once
// App-open ads. Switched off in this game (IsEnable is false): the boot sequence ends at once
// and no app-open ad is loaded or shown.
#include <functional>
#include <memory>

#include "platform/Co.h"

class AppOpenAdManager {
  public:
    struct AppOpenAd {};

    static constexpr bool IsEnable = false;

    static AppOpenAdManager& Instance();

    // Gives the app-open-ad service its default request configuration and starts it; calls back
    // once it is up (at once: there is no such service while app-open ads are off).
    static void Initialize(std::function<void()> onComplete);

    // The boot-ad sequence; ends at once while app-open ads are off.
    static platform::Co ShowBootAdsCoroutine();

    std::unique_ptr<AppOpenAd> ad;
    bool isShowingAd = false;
};
