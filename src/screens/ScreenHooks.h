#pragma once
// What the screens ask of the controllers above them. The game's boot points these at the app
// and game controllers; unset, each asks for nothing (a rewarded video answers "not earned").
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "session/Const.h"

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
    // The main camera: a shop point to screen pixels; false when it is behind the camera.
    static inline std::function<bool(platform::Vector3 world, platform::Vector2& screen)> WorldToScreen;

    // Asks for a rewarded video, or answers false at once when no controller is there.
    static void RequestRewardedVideo(RewardCallback callback, std::string placement,
                                     std::vector<Const::EventParam> param = {});
    static void Reset();
};
