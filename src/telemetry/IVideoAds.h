#pragma once
// Full-screen video ads: rewarded videos (screens, the enhancements) and interstitials (the
// result screen, the stage's minute timer). The boot installs the app controller's ad gate;
// uninstalled, a rewarded video answers "not earned" and an interstitial "not shown", at once.
#include <functional>
#include <string>
#include <vector>

#include "platform/Service.h"
#include "play/Const.h"

class IVideoAds {
  public:
    using Callback = std::function<void(bool)>;

    virtual ~IVideoAds() = default;
    // callback(completed) arrives once: whether the reward was earned.
    virtual void ShowRewardedVideo(Callback callback, std::string placement,
                                   std::vector<Const::EventParam> param) = 0;
    // callback(shown) arrives once.
    virtual void ShowInterstitialVideo(Callback callback) = 0;

    // Through the installed service, or the answer false at once.
    static void RequestRewardedVideo(Callback callback, std::string placement,
                                     std::vector<Const::EventParam> param = {});
    static void RequestInterstitialVideo(Callback callback);

    // Interstitials asked for, and those asked for while none was installed (logs, tests).
    static inline int InterstitialRequests = 0;
    static inline int UnservedInterstitialRequests = 0;
};
