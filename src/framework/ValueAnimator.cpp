/*
 * Tweens a float by handing FuncAnimatorManager a step function that turns each ratio into a shown
 * value. That value lives in _animValue, which the next MoveValue takes as its start.
 */
#include "framework/ValueAnimator.h"

#include <cmath>
#include <utility>

namespace Util {

ValueAnimator::ValueAnimator(platform::Component* host, float initValue)
    : Initvalue(initValue),
      StartValue(initValue),
      EndValue(initValue),
      _animValue(initValue),
      _funcAnimatorManager(host) {}

void ValueAnimator::MoveValue(float endValue, float time, std::function<void(float)> animFunc,
                              EasingFunc easing) {
    // The first call passes even when its target equals the initial value, so animFunc gets to
    // show it once.
    if (_isNotFirst && endValue == EndValue) return;
    _isNotFirst = true;
    if (std::fabs(EndValue - endValue) < 0.05f) {
        StartValue = _animValue;
        _animValue = EndValue = endValue;
        if (animFunc) animFunc(endValue);
        return;
    }
    StartValue = _animValue;
    EndValue = endValue;
    _funcAnimatorManager.Stop();
    // The step captures this, so the run must not outlive the animator.
    _funcAnimatorManager.Start(
        [this, animFunc = std::move(animFunc), easing = std::move(easing)](float r) {
            float e = easing ? easing(r) : r;
            // From 10 to 20, an eased ratio of 0.5 shows 15.
            _animValue = StartValue + e * (EndValue - StartValue);
            if (animFunc) animFunc(_animValue);
        },
        time);
}

void ValueAnimator::Stop() { _funcAnimatorManager.Stop(); }

}  // namespace Util
