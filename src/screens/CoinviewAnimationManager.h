#pragma once
// Rolls counter texts between display values and pulses their icons. Each counter view gets its
// own value animator (starting at 0) and icon queue on first update.
#include <map>
#include <memory>
#include <string>

#include "framework/FuncAnimatorManager.h"
#include "framework/ValueAnimator.h"
#include "platform/Ref.h"
#include "platform/ui/Graphic.h"

namespace platform {
class Component;
class Transform;
}  // namespace platform

class CoinviewAnimationManager {
  public:
    static constexpr float kCountTime = 0.7f;
    static constexpr float kPulseTime = 0.3f;
    static constexpr float kPulseSize = 0.2f;

    explicit CoinviewAnimationManager(platform::Component* mono) : _mono(mono) {}

    // Rolls the view from the value it shows to value; the unit changes at once. The icon (if
    // any) pulses from scale 1, restarting a pulse in progress.
    void UpdateCoinView(platform::ui::Text* view, float value, const std::string& unit,
                        platform::Transform* icon);

  private:
    struct Entry {
        std::unique_ptr<Util::ValueAnimator> animator;
        std::unique_ptr<Util::FuncAnimatorManager> iconAnim;
    };
    platform::Component* _mono;
    std::map<platform::ui::Text*, Entry> _coinViewAnimatorDic;
};
