/*
 * Offers the idle coins and pays them through callbacks. Initialize stores the callbacks, wires
 * the buttons and hides the view, so it has to come before Activate, which fills in the amounts
 * and shows it. Both buttons end in PayAndEnd, the boost only after a completed video.
 */
#include "screens/UIIdleCashView.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/GameObject.h"

namespace UITemplate {

std::string UIIdleCash::FormatIdleTime(int64_t minutes) {
    minutes = std::max<int64_t>(0, minutes);
    char buf[48];
    // For 1645 minutes: 1645 / 1440 is 1 day, 27 hours modulo 24 leave 3, and 1645 modulo 60 is
    // 25, giving "1d03h25m".
    std::snprintf(buf, sizeof buf, "%lldd%02lldh%02lldm", static_cast<long long>(minutes / 1440),
                  static_cast<long long>(minutes / 60 % 24), static_cast<long long>(minutes % 60));
    return buf;
}

void UIIdleCash::SetVisible(bool visible) {
    if (_viewRoot) _viewRoot->SetActive(visible);
}

void UIIdleCash::Initialize(std::function<void(int32_t)> onGetIdleCash, RewardAdAction rewardAdAction) {
    _onGetIdleCash = std::move(onGetIdleCash);
    _rewardAdAction = std::move(rewardAdAction);
    SetVisible(false);
    platform::Ref<UIIdleCash> self(this);
    if (_getButton) {
        // Without clearing, a second Initialize would leave two handlers and one tap would pay
        // twice.
        _getButton->onClick.Clear();
        _getButton->onClick.Add([self] {
            if (self) self->OnGetTap();
        });
    }
    if (_adBoostButton) {
        _adBoostButton->onClick.Clear();
        _adBoostButton->onClick.Add([self] {
            if (self) self->OnBoostTap();
        });
    }
}

void UIIdleCash::Activate(int32_t idleMinutes, int32_t idleCash) {
    _idleCashAmount = std::max(0, idleCash);
    if (_idleTimeText) _idleTimeText->text = FormatIdleTime(idleMinutes);
    if (_coinView) _coinView->text = std::to_string(_idleCashAmount);
    if (_adBoostButtonText) _adBoostButtonText->text = std::to_string(BoostAmount());
    SetVisible(true);
}

void UIIdleCash::PayAndEnd(int64_t amount) {
    // The boosted amount can exceed 32 bits: 1500000000 doubled is 3000000000, which is held to
    // 2147483647 before the cast.
    const int64_t capped = std::min<int64_t>(amount, std::numeric_limits<int32_t>::max());
    if (_onGetIdleCash) _onGetIdleCash(static_cast<int32_t>(capped));
    SetVisible(false);
    // Runs last because this callback may remove the screen the view belongs to.
    if (_flowEndAction) _flowEndAction();
}

void UIIdleCash::OnGetTap() { PayAndEnd(_idleCashAmount); }

void UIIdleCash::OnBoostTap() {
    OnBoostButtonTapped.Invoke();
    if (!_rewardAdAction) return;
    platform::Ref<UIIdleCash> self(this);
    _rewardAdAction([self](bool completed) { OnBoostEnd(self, completed); });
}

void UIIdleCash::OnBoostEnd(platform::Ref<UIIdleCash> self, bool completed) {
    // A refused or unfinished video leaves the offer open; a closed screen pays nothing.
    if (!completed || !self) return;
    self->OnBoostSucceeded.Invoke();
    self->PayAndEnd(self->BoostAmount());
}

}  // namespace UITemplate
