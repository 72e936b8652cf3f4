#include "screens/UIRevive.h"

#include "play/Const.h"
#include "play/Game.h"
#include "telemetry/IVideoAds.h"

void UIRevive::Start() {
    platform::Ref<UIRevive> self(this);
    if (AdsBtn)
        AdsBtn->onClick.Add([self] {
            if (self) self->OnAdsTap();
        });
    if (NextBtn)
        NextBtn->onClick.Add([self] {
            if (self) self->OnNextTap();
        });
}

void UIRevive::OnAdsTap() {
    if (_isWaitingForVideo || IsDone()) return;
    _isWaitingForVideo = true;
    IVideoAds::RequestRewardedVideo([self = platform::Ref<UIRevive>(this)](bool) { OnVideoEnd(self); }, "",
                                    Const::GetEventRouteParam("UIRevive", "EnhanceRevive"));
}

void UIRevive::OnNextTap() { SetIsDone(true); }

void UIRevive::OnVideoEnd(platform::Ref<UIRevive> self) {
    // A screen already finished by its next button (or gone) has handed the play on: a late
    // answer must not revive it.
    if (!self || self->IsDone()) return;
    self->_isWaitingForVideo = false;
    Game::Inst()->IsRevive = true;
    self->SetIsDone(true);
}
