/*
 * Closed-form curves with no state, which map progress to an eased value or, for BezierCurve, to a
 * point.
 */
#include "framework/Easing.h"

#include <cmath>

namespace Util {

using platform::Mathf::PI;

float Easing::SineIn(float x) { return 1.0f - std::cos(PI * x / 2.0f); }
float Easing::SineOut(float x) { return std::sin(PI * x / 2.0f); }
float Easing::SineInOut(float x) { return -(std::cos(PI * x) - 1.0f) / 2.0f; }
float Easing::quadIn(float x) { return x * x; }
float Easing::quadOut(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }
float Easing::cubicIn(float x) { return x * x * x; }
float Easing::cubicOut(float x) {
    float u = 1.0f - x;
    return 1.0f - u * u * u;
}
// The halves meet at x = 0.5: 4 * 0.125 = 0.5 on the left, and u = 1 gives 1 - 1/2 on the right.
float Easing::cubicInOut(float x) {
    if (x < 0.5f) return 4.0f * x * x * x;
    float u = 2.0f - 2.0f * x;
    return 1.0f - u * u * u / 2.0f;
}
float Easing::quartOut(float x) {
    float u = 1.0f - x;
    return 1.0f - u * u * u * u;
}
float Easing::quintInOut(float x) {
    if (x < 0.5f) return 16.0f * x * x * x * x * x;
    float u = 2.0f - 2.0f * x;
    return 1.0f - u * u * u * u * u / 2.0f;
}
// An x below 0 or above 2 makes the root's argument negative and the result NaN.
float Easing::circOut(float x) { return std::sqrt(1.0f - (x - 1.0f) * (x - 1.0f)); }
// The coefficients must differ by 1 for the curve to start at 0: at t = 0, 1 - 3.67 + 2.67 = 0. At
// t = 0.5 it is already about 1.21.
float Easing::OutBack(float t) {
    float u = t - 1.0f;
    return 1.0f + 3.67f * u * u * u + 2.67f * u * u;
}
float Easing::parabola(float t) { return -4.0f * t * (t - 1.0f); }
float Easing::cubicBezier(float x2, float y2, float x3, float y3, float t) {
    float u = 1.0f - t;
    return 3.0f * u * u * t * y2 + 3.0f * u * t * t * y3 + t * t * t;
}
platform::Vector3 Easing::BezierCurve(float t, platform::Vector3 pos1, platform::Vector3 pos2,
                                      platform::Vector3 pos3) {
    // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    float u = 1.0f - t;
    return pos1 * (u * u) + pos2 * (2.0f * u * t) + pos3 * (t * t);
}

}  // namespace Util
