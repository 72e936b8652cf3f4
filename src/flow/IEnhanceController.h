#pragma once
// What an upgrade button of the title's upgrade panel asks of the logic behind it. The panel
// holds one controller per upgrade, in id order.
#include <cstdint>
#include <functional>
#include <string>

#include "numbers/FloatInfinityNumber.h"
#include "platform/EnumTable.h"

// How the next level can be had. The panel switches its look by it.
enum class EnhanceableState : int32_t {
    Undefined = 0,
    EnhanceByUseResource = 1,
    EnhanceByAd = 2,
    NotEnhance = 3,
    LevelMax = 4,
};
inline constexpr auto EnhanceableStateNames = platform::EnumNames<EnhanceableState>({
    {EnhanceableState::Undefined, "Undefined"},
    {EnhanceableState::EnhanceByUseResource, "EnhanceByUseResource"},
    {EnhanceableState::EnhanceByAd, "EnhanceByAd"},
    {EnhanceableState::NotEnhance, "NotEnhance"},
    {EnhanceableState::LevelMax, "LevelMax"},
});

const char* ToString(EnhanceableState state);

class IEnhanceController {
  public:
    virtual ~IEnhanceController() = default;

    virtual int32_t NowLevel() const = 0;
    virtual Util::FloatInfinityNumber NeedResourceToLevelUp() = 0;
    virtual std::string NeedResourceToLevelUpStr() = 0;
    virtual EnhanceableState ReadEnhanceableState() = 0;
    // manualRefreshAction runs when a level arrives later (after a rewarded video).
    virtual void TryLevelUp(std::function<void()> manualRefreshAction) = 0;
    virtual bool IsLevelMax() const = 0;
    virtual void AdditionalRefreshView() = 0;
};
