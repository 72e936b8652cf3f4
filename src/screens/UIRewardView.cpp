/*
 * Runs one reward round as a coroutine: it starts the roulette, waits until _coinRatio rises above
 * 0, then hands the result to the caller's actions. The get-coin button, the stopped roulette and
 * the video's answer all meet in Choose. Two helper coroutines, one delaying the button and one
 * rewriting the ad-coin text each frame, are stopped once that wait ends. The coroutines are
 * static and hold a Ref, which they test after each wait because the view may be gone by then.
 */
#include "screens/UIRewardView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/GameObject.h"

namespace UITemplate {

int64_t UIReward::AdCoin(float ratio, int32_t baseCoin) {
    // Ratio 2.5 on a base of 25 gives 62.5, so 63 coins.
    const double coin = std::ceil(static_cast<double>(ratio) * static_cast<double>(baseCoin));
    // Written as a negated test so that NaN also gives 0, along with zero and negative products.
    if (!(coin > 0)) return 0;
    // Casting a double beyond the int64_t range is undefined. The full maximum would round up to
    // 2^63 as a double, just out of range; half of it stays inside.
    constexpr double kMax = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
    return static_cast<int64_t>(coin < kMax ? coin : kMax);
}

void UIReward::StartFlow(int32_t baseCoin) {
    // The helpers stop too: a leftover _adCoinRun would keep writing amounts for the old base.
    for (platform::Coroutine* run : {&_flowRun, &_hideRun, &_adCoinRun}) {
        if (*run) StopCoroutine(*run);
        *run = {};
    }
    _flowRun = StartCoroutine(Flow(platform::Ref<UIReward>(this), baseCoin));
}

bool UIReward::IsFlowRunning() const {
    return _flowRun && platform::Scheduler::Current().IsRunning(_flowRun);
}

void UIReward::Choose(float ratio) {
    // A ratio above 0 doubles as the mark that a choice was made, so a video ending after the base
    // was taken changes nothing.
    if (_coinRatio > 0) return;
    _coinRatio = ratio;
}

void UIReward::RefreshHoldCoin() {
    if (_holdCoinView && _readHoldCoinFunc) _holdCoinView->text = std::to_string(_readHoldCoinFunc());
}

void UIReward::SetGetCoinButtonVisible(bool visible) {
    if (_getCoinButton) _getCoinButton->gameObject()->SetActive(visible);
}

void UIReward::OnRouletteStopped(platform::Ref<UIReward> self, float ratio) {
    if (!self || self->_coinRatio > 0) return;
    if (!self->_rewardAdAction) {
        self->Choose(1);  // nothing to watch: the base alone
        return;
    }
    self->_rewardAdAction([self, ratio](bool completed) {
        // An uncompleted video still ends the round, with the base alone.
        if (self) self->Choose(completed ? ratio : 1);
    });
}

platform::Co UIReward::HideGetCoinButton(platform::Ref<UIReward> self, float seconds) {
    self->SetGetCoinButtonVisible(false);
    co_await platform::Wait(seconds);
    if (self) self->SetGetCoinButtonVisible(true);
}

platform::Co UIReward::RefreshAdCoin(platform::Ref<UIReward> self, int32_t baseCoin) {
    while (self) {
        if (self->_adCoinView) {
            const float ratio = self->_roulette ? self->_roulette->NowArrowRatio : 1.0f;
            self->_adCoinView->text = std::to_string(AdCoin(ratio, baseCoin));
        }
        co_await platform::NextFrame();
    }
}

platform::Co UIReward::Flow(platform::Ref<UIReward> self, int32_t baseCoin) {
    self->_coinRatio = 0;
    self->RefreshHoldCoin();
    if (self->_baseCoinView) self->_baseCoinView->text = std::to_string(baseCoin);
    if (RatioRoulette* roulette = self->_roulette.get()) {
        roulette->SetSpeedRatio(self->_parameters.RouletteSpeedRatio());
        roulette->StartRoulette([self](float ratio) { OnRouletteStopped(self, ratio); });
    }
    if (self->_getCoinButton) {
        self->_getCoinButton->onClick.Clear();
        self->_getCoinButton->onClick.Add([self] {
            if (self) self->Choose(1);
        });
    }
    self->_hideRun =
        self->StartCoroutine(HideGetCoinButton(self, self->_parameters.RouletteCancelButtonDelayTime()));
    self->_adCoinRun = self->StartCoroutine(RefreshAdCoin(self, baseCoin));

    // A destroyed view ends the wait too; otherwise the condition could never come true.
    co_await platform::WaitUntil([self] { return !self || self->_coinRatio > 0; });
    if (!self) co_return;

    for (platform::Coroutine* run : {&self->_hideRun, &self->_adCoinRun}) {
        if (*run) self->StopCoroutine(*run);
        *run = {};
    }
    if (self->_roulette) {
        self->_roulette->Stop();
        self->_roulette->_view.ClearStopAction();
    }
    if (self->_getCoinButton) self->_getCoinButton->onClick.Clear();

    const float ratio = self->_coinRatio;
    // The confirm action may close the screen; what follows it still runs.
    auto coinControl = self->_coinControlAction;
    auto flowEnd = self->_flowEndAction;
    if (auto confirm = self->_confirmBoostRatioAction) confirm(ratio);
    if (coinControl) {
        const int64_t coin = AdCoin(ratio, baseCoin);
        // Ratio 3 on a base of 1,000,000,000 gives 3,000,000,000, which is cut to 2,147,483,647 to
        // fit the action's parameter.
        coinControl(static_cast<int32_t>(std::min<int64_t>(coin, std::numeric_limits<int32_t>::max())));
    }
    // Read after coinControl has run, so the text can include the coins just given.
    if (self) self->RefreshHoldCoin();
    // A watched video on a ratio of exactly 1 counts as not boosted.
    if (flowEnd) flowEnd(ratio != 1);
}

}  // namespace UITemplate
