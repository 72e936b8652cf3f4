/*
 * Runs a repeating reward cycle driven by the stored claim count. Start sets the labels from
 * availability at that moment; a tap goes through Claim to Receive, which checks again, grants the
 * current step and records the claim.
 */
#include "screens/UILoginBonus.h"

#include <cctype>

#include "framework/UtilFormat.h"
#include "numbers/FloatInfinityNumber.h"
#include "numbers/NumberText.h"
#include "persistence/UserData.h"
#include "persistence/UserDateText.h"
#include "persistence/UserLoginBonus.h"
#include "platform/Prefs.h"
#include "play/Const.h"
#include "screens/UILayout.h"
#include "screens/UIManager.h"

namespace {
std::string CoinText(float coin) {
    auto [value, unit] = Util::FloatInfinityNumber(coin).GetValueAndUnit();
    // toupper needs an unsigned char value; a negative char would be undefined behaviour.
    for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "x " + Util::NumberText::General(value) + unit;
}
}  // namespace

UILoginBonus::Reward UILoginBonus::StepReward(int32_t step) {
    switch (step) {
        case 0:
            return {2000, 0};
        case 2:
            return {0, StaminaBonusLevels};
        case 4:
            return {5000, 0};
        case 6:
            return {100000, 0};
        default:
            return {};
    }
}

// A count of 9 gives 9 % 7 = 2, the stamina step.
int32_t UILoginBonus::CurrentStep() { return User::LoginBonus::LoginCnt % StepCount; }

std::string UILoginBonus::RewardText(int32_t step) {
    const Reward r = StepReward(step);
    if (r.Coin > 0) return CoinText(r.Coin);
    if (r.StaminaLevels > 0) return "LV +" + std::to_string(r.StaminaLevels);
    return "-";
}

bool UILoginBonus::Receive() {
    if (!User::LoginBonus::CheckLoginBonus()) return false;
    // The reward and the claim reach the disk in one write: never one without the other.
    platform::Prefs::SaveScope together;
    // Taken before the claim is recorded, because the step depends on the claim count.
    const Reward r = StepReward(CurrentStep());
    if (r.Coin > 0) Const::GetCoin(Util::FloatInfinityNumber(r.Coin));
    if (r.StaminaLevels > 0) User::Data::LvAdd(1, static_cast<float>(r.StaminaLevels));
    if (r.Coin > 0 || r.StaminaLevels > 0) User::Data::StaticSave();
    // Steps without a reward are recorded too, or the cycle would stop at them.
    User::LoginBonus::SaveReceiveLoginBonus();
    return true;
}

void UILoginBonus::Start() {
    const bool available = User::LoginBonus::CheckLoginBonus();
    platform::Ref<UILoginBonus> self(this);
    for (const auto& btn : _claimBtnList) {
        if (!btn) continue;
        btn->onClick.Add([self] {
            if (self) self->Claim();
        });
        if (platform::ui::Text* label = UILayout::ButtonLabel(btn.get()))
            label->text = available ? "CLAIM" : "OK";
    }
    if (_statusTxt) {
        int64_t elapsed = 0;
        if (available) {
            _statusTxt->text = "Day " + std::to_string(CurrentStep() + 1) + " reward is ready!";
        } else if (UserDateText::TrySecondsSince(User::LoginBonus::LastLoginDay, elapsed)) {
            // The extra second matches the rule that more than a day must pass: exactly one day
            // after a claim, 1 second is left.
            const int64_t left = UserDateText::OneDaySeconds + 1 - elapsed;
            _statusTxt->text = "Next bonus in " + Util::GetFormattedTime("hh:mm", static_cast<float>(left));
        }
    }
    RefreshMarkers();
}

void UILoginBonus::RefreshMarkers() {
    // Also keeps the modulo below from dividing by zero.
    if (LoginBonusList.empty()) return;
    const int32_t reached = User::LoginBonus::LoginCnt % static_cast<int32_t>(LoginBonusList.size());
    // With seven markers and a count of 9, reached is 2, so markers 0 to 2 get true.
    for (size_t i = 0; i < LoginBonusList.size(); ++i)
        LoginBonusList[i].SetBtnActive(reached >= static_cast<int32_t>(i));
}

void UILoginBonus::Claim() {
    // The result is ignored: with nothing to receive, the button just closes the screen.
    Receive();
    if (UIManager* ui = UIManager::Inst()) ui->removeUI(UIList::LoginBonus);
}
