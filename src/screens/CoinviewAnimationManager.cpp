#include "screens/CoinviewAnimationManager.h"

#include <cmath>

#include "framework/Easing.h"
#include "numbers/FloatInfinityNumber.h"
#include "platform/Transform.h"

void CoinviewAnimationManager::UpdateCoinView(platform::ui::Text* view, float value, const std::string& unit,
                                              platform::Transform* icon) {
    if (!view) return;
    Entry& e = _coinViewAnimatorDic[view];
    if (!e.animator) {
        e.animator = std::make_unique<Util::ValueAnimator>(_mono, 0.0f);
        e.iconAnim = std::make_unique<Util::FuncAnimatorManager>(_mono);
    }
    platform::Ref<platform::ui::Text> viewRef(view);
    e.animator->MoveValue(
        value, kCountTime,
        [viewRef, unit](float v) {
            if (platform::ui::Text* t = viewRef.get())
                t->text = Util::FloatInfinityNumber::ToCounterText(v, unit);
        },
        Util::Easing::cubicOut);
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
