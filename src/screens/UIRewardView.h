#pragma once
// The result screen's reward view: the coins held, the base reward and what the roulette would
// make of it. Stopping the roulette offers a rewarded video for the multiplier; the get-coin
// button, shown after a short delay, takes the base alone.
#include <cstdint>
#include <functional>

#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "screens/RatioRoulette.h"
#include "screens/UIRewardParameters.h"

namespace UITemplate {

class UIReward : public platform::Component {
  public:
    using RewardAdAction = std::function<void(std::function<void(bool completed)>)>;

    platform::Ref<RatioRoulette> _roulette;
    UIRewardParameters _parameters;
    platform::Ref<platform::ui::Text> _holdCoinView, _baseCoinView, _adCoinView;
    platform::Ref<platform::ui::Button> _getCoinButton;

    std::function<int32_t()> _readHoldCoinFunc;
    RewardAdAction _rewardAdAction;
    std::function<void(int32_t coin)> _coinControlAction;
    std::function<void(float ratio)> _confirmBoostRatioAction;
    std::function<void(bool boosted)> _flowEndAction;

    // Runs the reward flow for base coins until the player has chosen (a flow already running
    // starts over).
    void StartFlow(int32_t baseCoin);
    bool IsFlowRunning() const;
    // The multiplier chosen so far; 0 while the player has not chosen.
    float CoinRatio() const { return _coinRatio; }

    // The roulette's multiplier times base, rounded up, as the ad-coin view shows it.
    static int64_t AdCoin(float ratio, int32_t baseCoin);

  private:
    static platform::Co Flow(platform::Ref<UIReward> self, int32_t baseCoin);
    static platform::Co HideGetCoinButton(platform::Ref<UIReward> self, float seconds);
    static platform::Co RefreshAdCoin(platform::Ref<UIReward> self, int32_t baseCoin);
    static void OnRouletteStopped(platform::Ref<UIReward> self, float ratio);
    // The first answer wins: the get-coin button or the video's outcome.
    void Choose(float ratio);
    void RefreshHoldCoin();
    void SetGetCoinButtonVisible(bool visible);

    float _coinRatio = 0;
    platform::Coroutine _flowRun, _hideRun, _adCoinRun;
};

}  // namespace UITemplate
