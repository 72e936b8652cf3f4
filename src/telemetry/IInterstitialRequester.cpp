/*
 * Counts each request before passing it on, so Requests includes the unserved ones, which get
 * their false answer within the call.
 */
#include "telemetry/IInterstitialRequester.h"

#include "platform/Log.h"

void IInterstitialRequester::Request(std::function<void(bool)> onEnd) {
    ++Requests;
    if (Installed) {
        Installed->ShowInterstitialVideo(std::move(onEnd));
        return;
    }
    ++UnservedRequests;
    platform::Debug::Log("ShowInterstitialVideo: no app controller yet, request skipped");
    if (onEnd) onEnd(false);
}
