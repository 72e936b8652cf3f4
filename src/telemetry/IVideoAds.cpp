/*
 * Looks up the installed service afresh on each request and moves the callback into it, or calls
 * back itself when there is none. Only interstitials are counted and logged; an unserved rewarded
 * video shows only in its false answer.
 */
#include "telemetry/IVideoAds.h"

#include "platform/Log.h"

void IVideoAds::RequestRewardedVideo(Callback callback, std::string placement,
                                     std::vector<Const::EventParam> param) {
    if (IVideoAds* ads = platform::Service<IVideoAds>::Get()) {
        ads->ShowRewardedVideo(std::move(callback), std::move(placement), std::move(param));
        return;
    }
    if (callback) callback(false);
}

void IVideoAds::RequestInterstitialVideo(Callback callback) {
    ++InterstitialRequests;
    if (IVideoAds* ads = platform::Service<IVideoAds>::Get()) {
        ads->ShowInterstitialVideo(std::move(callback));
        return;
    }
    ++UnservedInterstitialRequests;
    platform::Debug::Log("ShowInterstitialVideo: no app controller yet, request skipped");
    if (callback) callback(false);
}
