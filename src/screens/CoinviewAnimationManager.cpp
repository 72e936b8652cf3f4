#include "screens/CoinviewAnimationManager.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "framework/Easing.h"
#include "numbers/FloatInfinityNumber.h"
#include "platform/Transform.h"

namespace {
// A unit name as short as the game's ("k", "aa"), kept inside the callable.
struct ShortUnit {
    char text[7];
    uint8_t size;
};
}  // namespace

void CoinviewAnimationManager::UpdateCoinView(platform::ui::Text* view, float value, const std::string& unit,
                                              platform::Transform* icon) {
    if (!view) return;
    Entry& e = _coinViewAnimatorDic[view];
    if (!e.animator) {
        e.animator = std::make_unique<Util::ValueAnimator>(_mono, 0.0f);
        e.iconAnim = std::make_unique<Util::FuncAnimatorManager>(_mono);
    }
    platform::Ref<platform::ui::Text> viewRef(view);
    std::function<void(float)> show;
    if (unit.size() < sizeof(ShortUnit::text)) {
        // Handle and unit together fit std::function's own room: no heap on a change of coins.
        ShortUnit u{};
        unit.copy(u.text, unit.size());
        u.size = static_cast<uint8_t>(unit.size());
        show = [viewRef, u](float v) {
            if (platform::ui::Text* t = viewRef.get())
                t->text = Util::FloatInfinityNumber::ToCounterText(v, std::string_view(u.text, u.size));
        };
    } else {
        show = [viewRef, unit](float v) {
            if (platform::ui::Text* t = viewRef.get())
                t->text = Util::FloatInfinityNumber::ToCounterText(v, unit);
        };
    }
    e.animator->MoveValue(value, kCountTime, std::move(show), Util::Easing::cubicOut);
    // The same display value with a new unit does not move the animator; the text still changes.
    if (!e.animator->IsAnimating())
        view->text = Util::FloatInfinityNumber::ToCounterText(e.animator->AnimValue(), unit);

    if (!icon) return;
    platform::Ref<platform::Transform> iconRef(icon);
    icon->SetLocalScale({1, 1, 1});
    e.iconAnim->Stop();
    e.iconAnim->Start(
        [iconRef](float r) {
            // r in radians: grows to 1 + 0.2 sin 1 and stays there until the next change.
            const float s = 1 + kPulseSize * std::sin(r);
            if (platform::Transform* t = iconRef.get()) t->SetLocalScale({s, s, 1});
        },
        kPulseTime);
}
