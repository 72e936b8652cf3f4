#pragma once
// The buying logic behind one upgrade button: the level, its price, buying with coins, or the
// level for a rewarded video when the coins do not suffice.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flow/IEnhanceController.h"
#include "numbers/FloatInfinityNumber.h"

class EnhanceController final : public IEnhanceController {
  public:
    // Upgrade ids: 0 power, 1 stamina, 2 coin (indices into User::Data::Lv).
    static constexpr int32_t PowerID = 0, StaminaID = 1, CoinID = 2;
    static constexpr int32_t CoinLevelMax = 100;
    static constexpr int32_t OtherLevelMax = 42;
    // The vibration of a tap on the button (and its sound id on iOS).
    static constexpr int VibrateMilliseconds = 3;
    static constexpr int VibrateSoundID = 1519;
    static constexpr const char* AdEnv = "UITitle_Enhance";

    int32_t enhanceID = 0;
    std::function<void(int32_t id)> Refresh;

    EnhanceController(int32_t id, std::function<void(int32_t id)> refreshAction);

    int32_t NowLevel() const override;
    Util::FloatInfinityNumber NeedResourceToLevelUp() override;
    std::string NeedResourceToLevelUpStr() override;
    EnhanceableState ReadEnhanceableState() override;
    void TryLevelUp(std::function<void()> manualRefreshAction) override;
    bool IsLevelMax() const override;
    void AdditionalRefreshView() override;

    // The analytics name of an upgrade ("SizeUp", "PowerUp", "TimerUp"); empty for other ids.
    static std::string LogName(int32_t id);
    // The rewarded video's event name for an upgrade; empty for other ids.
    static std::string AdEventName(int32_t id);

  private:
    // Static: the rewarded video may answer after the panel and its controllers are gone.
    static void LvUp(int32_t id, bool isAds);
    static void LvUpLog(int32_t id, bool isAds);

    Util::FloatInfinityNumber _cost;
    static inline const std::vector<std::string> _LvUpLogParam{"SizeUp", "PowerUp", "TimerUp"};
};
