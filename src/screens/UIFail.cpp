/*
 * Pays the result coins on start, then offers to multiply them for a rewarded video. OnAdsTap
 * stops the roulette and requests the video, OnVideoEnd pays the difference, and either that or
 * the next button sets IsDone for the opener to act on.
 */
#include "screens/UIFail.h"

#include "play/CoinWay.h"
#include "play/Const.h"
#include "play/Game.h"
#include "telemetry/IVideoAds.h"

void UIFail::Start() {
    platform::Ref<UIFail> self(this);
    if (_ui.NextBtn)
        _ui.NextBtn->onClick.Add([self] {
            if (self) self->OnNextTap();
        });
    if (_ui.AdsBtn)
        _ui.AdsBtn->onClick.Add([self] {
            if (self) self->OnAdsTap();
        });
    if (_ui._roulette) _ui._roulette->StartRoulette(1);
    Const::GetCoin(Game::Inst()->ResultRouletteCoinValue(), CoinWay::Undefined);
}

void UIFail::OnNextTap() { SetIsDone(true); }

void UIFail::OnAdsTap() {
    // One video at a time, and none once the screen is finished: each completion pays.
    if (_isWaitingForVideo || IsDone()) return;
    _rouletteRatio = _ui._roulette ? _ui._roulette->Stop() : 1.0f;
    _isWaitingForVideo = true;
    IVideoAds::RequestRewardedVideo(
        [self = platform::Ref<UIFail>(this)](bool completed) { OnVideoEnd(self, completed); }, "",
        Const::GetEventRouteParam("UIFail", "Revive"));
}

void UIFail::OnVideoEnd(platform::Ref<UIFail> self, bool completed) {
    if (!self) return;
    self->_isWaitingForVideo = false;
    // An unfinished video leaves the screen open, and the ad button works again.
    if (!completed || self->IsDone()) return;
    const float ratio = self->_rouletteRatio;
    Game::Inst()->rouletteRatio = ratio;
    // Start already paid one share: at ratio 3 and 100 coins, this adds 200 for a total of 300.
    Const::GetCoin((ratio - 1) * Game::Inst()->ResultRouletteCoinValue(), CoinWay::ResultRoulette);
    self->SetIsDone(true);
}
