#include "screens/ScreenHooks.h"

void ScreenHooks::RequestRewardedVideo(RewardCallback callback, std::string placement,
                                       std::vector<Const::EventParam> param) {
    if (ShowRewardedVideo) {
        ShowRewardedVideo(std::move(callback), std::move(placement), std::move(param));
        return;
    }
    if (callback) callback(false);
}

void ScreenHooks::Reset() {
    ShowRewardedVideo = nullptr;
    ChangeSceneProcess = nullptr;
    SetActiveSkin = nullptr;
    WorldToScreen = nullptr;
}
