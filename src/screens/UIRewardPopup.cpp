/*
 * Wires two buttons that both lead to the static Close, which removes the pop-up by its UIList
 * entry and so needs no live instance when a video answers late.
 */
#include "screens/UIRewardPopup.h"

#include "play/Const.h"
#include "screens/UIManager.h"
#include "telemetry/IVideoAds.h"

void UIRewardPopup::Start() {
    platform::Ref<UIRewardPopup> self(this);
    if (AdsBtn)
        AdsBtn->onClick.Add([self] {
            if (self) self->OnAdsTap();
        });
    if (NoThanksBtn) NoThanksBtn->onClick.Add([] { Close(); });
}

void UIRewardPopup::OnAdsTap() {
    IVideoAds::RequestRewardedVideo(
        [](bool completed) {
            // A video broken off leaves the pop-up open.
            if (completed) Close();
        },
        "", Const::GetEventRouteParam("UIRewardPopup", "EnhanceSpinnerAPopUp"));
}

void UIRewardPopup::Close() {
    if (UIManager* ui = UIManager::Inst()) ui->removeUI(UIList::RewardPopup);
}
