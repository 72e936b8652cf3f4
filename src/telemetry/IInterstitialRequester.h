#pragma once
// Who shows interstitial advertisements for the stage. The app controller installs itself here;
// until one does, requests are logged and answered "not shown".
#include <functional>

class IInterstitialRequester {
  public:
    virtual ~IInterstitialRequester() = default;
    // The callback gets whether an advertisement was shown.
    virtual void ShowInterstitialVideo(std::function<void(bool)> onEnd) = 0;

    // The installed requester, or null. The installer keeps ownership and uninstalls it.
    static inline IInterstitialRequester* Installed = nullptr;
    // Counts requests made, and those made while none was installed (for logs and tests).
    static inline int Requests = 0;
    static inline int UnservedRequests = 0;
    static void Request(std::function<void(bool)> onEnd);
};
