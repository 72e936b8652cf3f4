#pragma once
// What the screens ask of the controllers above them. The game's boot points these at the app
// and game controllers; unset, each asks for nothing (a rewarded video answers "not earned").
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Transform.h"
#include "play/Const.h"

struct ScreenHooks {
    using RewardCallback = std::function<void(bool completed)>;

    // The app controller's rewarded video: callback(completed) arrives once.
    static inline std::function<void(RewardCallback, std::string placement,
                                     std::vector<Const::EventParam> param)>
        ShowRewardedVideo;
    // The game controller's scene reload (retry).
    static inline std::function<void()> ChangeSceneProcess;
    // The game controller's skin-view request.
    static inline std::function<void(bool isActive)> SetActiveSkin;
    // The app controller's interstitial: callback(shown) arrives once.
    static inline std::function<void(RewardCallback)> ShowInterstitialVideo;
    // The game controller's coins with homing cash from a canvas node to the counter.
    static inline std::function<void(float coin, platform::Transform* from)> GetCoinWithParticle;
    // The app controller's vibration (milliseconds, and the sound id used on the other platform).
    static inline std::function<void(int milliseconds, int soundID)> Vibrate;
    // The main camera: a shop point to screen pixels; false when it is behind the camera.
    static inline std::function<bool(platform::Vector3 world, platform::Vector2& screen)> WorldToScreen;

    // Asks for a rewarded video, or answers false at once when no controller is there.
    static void RequestRewardedVideo(RewardCallback callback, std::string placement,
                                     std::vector<Const::EventParam> param = {});
    // Shows an interstitial, or answers false at once when no controller is there.
    static void RequestInterstitialVideo(RewardCallback callback);
    // Credits coins with the flying cash, or plainly when no controller is there.
    static void RequestCoinWithParticle(float coin, platform::Transform* from);
    static void RequestVibrate(int milliseconds, int soundID);
    static void Reset();
};
