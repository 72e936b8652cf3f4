/*
 * Moves a float from the value last shown to a target, one step per frame. MoveValue records both
 * ends and queues the Tween coroutine; Tween turns elapsed time into a 0..1 ratio, and Show eases
 * it, stores the result and reports it. Show reads the ends from the members at every step, so
 * they are set before the sequence starts.
 */
#include "framework/ValueAnimator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Time.h"

namespace Util {

ValueAnimator::ValueAnimator(platform::Component* host, float initValue)
    : Initvalue(initValue),
      StartValue(initValue),
      EndValue(initValue),
      _animValue(initValue),
      _funcAnimatorManager(host) {}

void ValueAnimator::MoveValue(float endValue, float time, std::function<void(float)> animFunc,
                              EasingFunc easing) {
    // The first call passes even when the target equals the initial value, so animFunc still
    // receives it once.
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
    _funcAnimatorManager.Queue(Tween(this, std::move(animFunc), std::move(easing), time));
    _funcAnimatorManager.Start();
}

platform::Co ValueAnimator::Tween(ValueAnimator* self, std::function<void(float)> animFunc, EasingFunc easing,
                                  float time) {
    if (time <= 0) {
        self->Show(1.0f, animFunc, easing);
        co_return;
    }
    float t = 0;
    for (;;) {
        // The clamp caps the overshoot: time 0.1 with frames of 0.04 gives 0, 0.4, 0.8, 1.
        float r = std::clamp(t / time, 0.0f, 1.0f);
        self->Show(r, animFunc, easing);
        if (r >= 1.0f) break;
        t += platform::Time::deltaTime();
        co_await platform::EndOfFrame();
    }
}

void ValueAnimator::Show(float r, const std::function<void(float)>& animFunc, const EasingFunc& easing) {
    float e = easing ? easing(r) : r;
    _animValue = StartValue + e * (EndValue - StartValue);
    if (animFunc) animFunc(_animValue);
}

void ValueAnimator::Stop() { _funcAnimatorManager.Stop(); }

}  // namespace Util
