#pragma once
// Easing curves for tweens. Pure functions of one float meant for inputs in [0, 1].
#include <functional>

#include "platform/Math.h"

namespace Util {

// An easing curve as the tweeners take it; an empty one means the identity.
using EasingFunc = std::function<float(float)>;

class Easing {
  public:
    static float SineIn(float x);
    static float SineOut(float x);
    static float SineInOut(float x);
    static float quadIn(float x);
    static float quadOut(float x);
    static float cubicIn(float x);
    static float cubicOut(float x);
    static float cubicInOut(float x);
    static float quartOut(float x);
    static float quintInOut(float x);
    static float circOut(float x);
    // Overshoots more than the usual ease-out back (constant 2.67): the game's bounce is tuned to it.
    static float OutBack(float t);
    // A jump arc: 0 at both ends, 1 at t = 0.5.
    static float parabola(float t);
    // The y of a cubic Bezier from (0, 0) to (1, 1) at curve parameter t. x2 and x3 are accepted for
    // symmetry with the usual four-number form but do not enter the result.
    static float cubicBezier(float x2, float y2, float x3, float y3, float t);
    // Quadratic Bezier through three points.
    static platform::Vector3 BezierCurve(float t, platform::Vector3 pos1, platform::Vector3 pos2,
                                         platform::Vector3 pos3);
};

}  // namespace Util
