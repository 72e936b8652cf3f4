/*
 * Forwards each request from a screen to its installed hook, or falls back to a plain answer when
 * the hook is empty.
 */
#include "screens/ScreenHooks.h"

void ScreenHooks::RequestRewardedVideo(RewardCallback callback, std::string placement,
                                       std::vector<Const::EventParam> param) {
    if (ShowRewardedVideo) {
        // The callback is moved away here, so the return also keeps the fallback from using it.
        ShowRewardedVideo(std::move(callback), std::move(placement), std::move(param));
        return;
    }
    // Calling an empty std::function throws, hence the check.
    if (callback) callback(false);
}

void ScreenHooks::RequestInterstitialVideo(RewardCallback callback) {
    if (ShowInterstitialVideo) {
        ShowInterstitialVideo(std::move(callback));
        return;
    }
    if (callback) callback(false);
}

void ScreenHooks::RequestCoinWithParticle(float coin, platform::Transform* from) {
    if (GetCoinWithParticle) {
        GetCoinWithParticle(coin, from);
        return;
    }
    // Without the hook the coins are still credited, and from is ignored.
    Const::GetCoin(Util::FloatInfinityNumber(coin));
}

void ScreenHooks::RequestVibrate(int milliseconds, int soundID) {
    if (Vibrate) Vibrate(milliseconds, soundID);
}

void ScreenHooks::Reset() {
    ShowInterstitialVideo = nullptr;
    GetCoinWithParticle = nullptr;
    Vibrate = nullptr;
    ShowRewardedVideo = nullptr;
    ChangeSceneProcess = nullptr;
    SetActiveSkin = nullptr;
    WorldToScreen = nullptr;
}
