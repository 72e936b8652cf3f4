#pragma once
// Tweens one float towards a target on a host, calling back with every value it shows. A new
// target always starts from the value currently shown.
#include <functional>

#include "framework/Easing.h"
#include "framework/FuncAnimatorManager.h"

namespace platform {
class Component;
}

namespace Util {

class ValueAnimator {
  public:
    ValueAnimator(platform::Component* host, float initValue);
    ValueAnimator(const ValueAnimator&) = delete;
    ValueAnimator& operator=(const ValueAnimator&) = delete;

    // Animates from the shown value to endValue over time seconds. The same target again does
    // nothing (after the first call); a target within 0.05 of the current one is jumped to at
    // once. An empty easing is the identity.
    void MoveValue(float endValue, float time, std::function<void(float)> animFunc,
                   EasingFunc easing = nullptr);
    void Stop();
    bool IsAnimating() const { return _animValue != EndValue; }
    float AnimValue() const { return _animValue; }

    float Initvalue;
    float StartValue;
    float EndValue;

  private:
    // AnimationCoroutine's steps, each showing the eased value. The callables live in the
    // sequence's own frame: a closure holding both is too big for std::function's own room.
    static platform::Co Tween(ValueAnimator* self, std::function<void(float)> animFunc, EasingFunc easing,
                              float time);
    void Show(float r, const std::function<void(float)>& animFunc, const EasingFunc& easing);

    bool _isNotFirst = false;
    float _animValue;
    FuncAnimatorManager _funcAnimatorManager;  // last member: its run goes first on destruction
};

}  // namespace Util
