#pragma once
// The login bonus: a seven-step reward cycle, claimable once more than 24 hours have passed
// since the last claim (on the device's local clock).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "screens/BtnOnOff.h"

class UILoginBonus : public platform::Component {
  public:
    static constexpr int32_t StepCount = 7;
    // Step 2 raises upgrade 1 (stamina) by this many levels.
    static constexpr int32_t StaminaBonusLevels = 5;

    struct Reward {
        float Coin = 0;
        int32_t StaminaLevels = 0;
    };

    std::vector<platform::Ref<platform::ui::Button>> _claimBtnList;
    std::vector<BtnOnOff> LoginBonusList;  // one marker per step
    // Optional: what a claim gives now, or how long until the next one.
    platform::Ref<platform::ui::Text> _statusTxt;

    // The reward of a step of the cycle (nothing outside 0..6).
    static Reward StepReward(int32_t step);
    // The step the next claim gives: claims so far, modulo the cycle.
    static int32_t CurrentStep();
    // The tile text of a step: "x 2K", "LV +5", "-".
    static std::string RewardText(int32_t step);
    // Grants the current step and records the claim when the bonus is available; false when not.
    static bool Receive();

    void Start() override;
    void RefreshMarkers();
    // What every claim button does: receive if available, then close.
    void Claim();
};
