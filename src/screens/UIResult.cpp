/*
 * Books the clear bonus, shows the coins and hands a whole-number base to the reward view, whose
 * answer comes back through ConfirmBoostRatio. That stores the ratio, puts an interstitial in
 * between when one is due, and ends in Finish, which books the extra coins and reports the screen
 * done. These last steps are static and take a Ref, so the coins are still booked if the screen
 * has gone by then.
 */
#include "screens/UIResult.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "numbers/FloatInfinityNumber.h"
#include "persistence/ParameterContainer.h"
#include "persistence/UserData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "play/CoinWay.h"
#include "play/Const.h"
#include "play/Game.h"
#include "sound/AudioManager.h"
#include "telemetry/FirebaseRemoteConfigController.h"
#include "telemetry/IVideoAds.h"
#include "telemetry/LogKey.h"
#include "telemetry/YarrowLog.h"

int32_t UIResult::WholeCoin(float value) {
    // Written as a negated test so that NaN gives 0 too; value <= 0 would be false for it and let
    // it reach the cast.
    if (!(value > 0)) return 0;
    // As a float the int32 maximum rounds up to 2147483648, so anything from there on is capped
    // before a cast that would be undefined.
    if (value >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::floor(value));
}

bool UIResult::IsAfterResultInterstitialDue(float ratio) {
    const RemoteConfigData& v = FirebaseRemoteConfigController::Values;
    // Only a ratio of exactly 1, the base taken alone, qualifies.
    return v.InterstitialTiming == "AfterResult" && ratio == 1.0f &&
           v.IsInterstitialStage(User::Data::StageID);
}

void UIResult::Start() {
    Game* game = Game::Inst();
    if (_nextBtnText) _nextBtnText->text = "NEXT";
    if (_titleText) _titleText->SetActive(game->IsWin);
    if (game->IsWin) {
        AudioManager::PlaySE(SE::Cheers);
        AudioManager::PlaySE(SE::Cracker);
    }

    const int32_t clearBonus = ParameterContainer::Inst ? ParameterContainer::Inst->Coin.ClearBonus
                                                        : ParameterContainer::CoinData{}.ClearBonus;
    Const::GetCoin(static_cast<float>(clearBonus), CoinWay::ResultBonus);
    std::string breakdown = "Result coins by source:";
    for (const auto& [way, value] : game->CoinDic) {
        char line[64];
        std::snprintf(line, sizeof line, " %s=%g", ToString(way), static_cast<double>(value));
        breakdown += line;
    }
    platform::Debug::Log(breakdown);

    // The view works with whole coins while Finish uses the unrounded value: 10.5 is passed on as
    // 10, yet ratio 3 books 2 * 10.5 = 21 extra.
    const int32_t baseCoin = WholeCoin(game->ResultRouletteCoinValue());
    if (_coinNumText)
        _coinNumText->text = std::to_string(WholeCoin(game->GetCoinTotal(CoinWay::ResultBonus)));

    if (UITemplate::UIReward* reward = _uiReward.get()) {
        platform::Ref<UIResult> self(this);
        reward->_readHoldCoinFunc = [] { return WholeCoin(Const::Coin.Value); };
        reward->_rewardAdAction = [](std::function<void(bool)> done) {
            std::vector<Const::EventParam> param = Const::GetEventRouteParam("UIResult", "CoinRoulette");
            param.emplace_back("isWin", Game::Inst()->IsWin);
            IVideoAds::RequestRewardedVideo(
                [done](bool completed) {
                    if (done) done(completed);
                },
                "", std::move(param));
        };
        reward->_confirmBoostRatioAction = [self](float ratio) { ConfirmBoostRatio(self, ratio); };
        reward->StartFlow(baseCoin);
    }

    YarrowLog::Send(LogKey::Event_ResultDisplay);
}

void UIResult::ConfirmBoostRatio(platform::Ref<UIResult> self, float ratio) {
    Game::Inst()->rouletteRatio = ratio;
    if (IsAfterResultInterstitialDue(ratio)) {
        // The interstitial's result is ignored: its answer leads to Finish whether or not it was
        // watched.
        IVideoAds::RequestInterstitialVideo([self, ratio](bool) { Finish(self, ratio); });
        return;
    }
    Finish(self, ratio);
}

void UIResult::Finish(platform::Ref<UIResult> self, float ratio) {
    // Only the part above the base is booked here: for 100 roulette coins, ratio 3 adds 200 and
    // ratio 1 adds 0.
    Const::GetCoin((ratio - 1) * Game::Inst()->ResultRouletteCoinValue(), CoinWay::ResultRoulette);
    if (self) self->SetIsDone(true);
}
