#pragma once
// The idle-cash view: the time away, the coins offered, a get button and a boost button that
// pays the boosted amount for a completed rewarded video.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace UITemplate {

class UIIdleCash : public platform::Component {
  public:
    using RewardAdAction = std::function<void(std::function<void(bool completed)>)>;

    int32_t _boostRatio = 2;
    int32_t _idleCashAmount = 0;
    platform::Ref<platform::ui::Text> _idleTimeText, _coinView, _adBoostButtonText;
    platform::Ref<platform::ui::Button> _adBoostButton, _getButton;
    platform::Ref<platform::GameObject> _viewRoot;  // what is shown and hidden
    platform::Event<> OnBoostButtonTapped, OnBoostSucceeded;
    std::function<void()> _flowEndAction;

    void Initialize(std::function<void(int32_t amount)> onGetIdleCash, RewardAdAction rewardAdAction);
    void Activate(int32_t idleMinutes, int32_t idleCash);

    // "0d03h25m": days, then hours and minutes in two digits.
    static std::string FormatIdleTime(int64_t minutes);
    int64_t BoostAmount() const { return static_cast<int64_t>(_idleCashAmount) * _boostRatio; }

    void OnGetTap();
    void OnBoostTap();

  private:
    static void OnBoostEnd(platform::Ref<UIIdleCash> self, bool completed);
    void PayAndEnd(int64_t amount);
    void SetVisible(bool visible);

    std::function<void(int32_t)> _onGetIdleCash;
    RewardAdAction _rewardAdAction;
};

}  // namespace UITemplate
