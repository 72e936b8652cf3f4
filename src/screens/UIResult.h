#pragma once
// The result screen: the clear bonus, the coin roulette over the play's coins, and an
// interstitial after a plain take when the remote pacing asks for one there.
#include <cstdint>

#include "platform/Ref.h"
#include "platform/ui/Graphic.h"
#include "screens/UIBase.h"
#include "screens/UIRewardView.h"

class UIResult : public UIBase {
  public:
    platform::Ref<platform::ui::Text> _nextBtnText;
    platform::Ref<platform::GameObject> _titleText;  // shown for a won play only
    platform::Ref<platform::ui::Text> _coinNumText;  // the clear bonus earned
    platform::Ref<UITemplate::UIReward> _uiReward;

    void Start() override;

    // The multiplier is settled: books the extra coins and reports done, after an interstitial
    // when one is due.
    static void ConfirmBoostRatio(platform::Ref<UIResult> self, float ratio);
    // The remote pacing wants an interstitial after a result taken without a boost.
    static bool IsAfterResultInterstitialDue(float ratio);
    // The whole part of a coin amount, within 0 and the int32 range.
    static int32_t WholeCoin(float value);

  private:
    static void Finish(platform::Ref<UIResult> self, float ratio);
};
