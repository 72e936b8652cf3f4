/*
 * Compares the easing functions with numbers computed here from the curve formulas. A table pairs
 * each single-argument curve with its expected values at 0, 0.25, 0.5 and 1, and one loop checks
 * the rows. The overshoot of OutBack, the unused arguments of cubicBezier and the vector results
 * of BezierCurve do not fit that table, so they have separate tests.
 */
#include "framework/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using Util::Easing;

namespace {

// Rows are filled by position, so a field added or moved here must be moved in the table rows too.
struct Curve {
    const char* name;
    float (*f)(float);
    // at1 is stored because not all curves end at 1: parabola falls back to 0.
    float at0, atQuarter, atHalf, at1;
};

// Values worked out by hand from the curve formulas; a quarter shows the shape between the ends.
const Curve kCurves[] = {
    {"SineIn", Easing::SineIn, 0, 1 - std::cos(3.14159265f / 8), 1 - std::sqrt(0.5f), 1},
    {"SineOut", Easing::SineOut, 0, std::sin(3.14159265f / 8), std::sqrt(0.5f), 1},
    {"SineInOut", Easing::SineInOut, 0, (1 - std::sqrt(0.5f)) / 2, 0.5f, 1},
    {"quadIn", Easing::quadIn, 0, 0.0625f, 0.25f, 1},
    {"quadOut", Easing::quadOut, 0, 0.4375f, 0.75f, 1},
    {"cubicIn", Easing::cubicIn, 0, 0.015625f, 0.125f, 1},
    {"cubicOut", Easing::cubicOut, 0, 1 - 0.421875f, 0.875f, 1},
    {"cubicInOut", Easing::cubicInOut, 0, 0.0625f, 0.5f, 1},
    {"quartOut", Easing::quartOut, 0, 1 - 0.31640625f, 0.9375f, 1},
    {"quintInOut", Easing::quintInOut, 0, 16 * 0.0009765625f, 0.5f, 1},
    {"circOut", Easing::circOut, 0, std::sqrt(1 - 0.5625f), std::sqrt(0.75f), 1},
    // 1 + 3.67 u^3 + 2.67 u^2 with u = t - 1.
    {"OutBack", Easing::OutBack, 0, 1 + 3.67f * -0.421875f + 2.67f * 0.5625f, 1 - 3.67f / 8 + 2.67f / 4, 1},
    {"parabola", Easing::parabola, 0, 0.75f, 1, 0},
};

TEST(EasingTest, CurvesMatchTheirFormulas) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.f(0), c.at0, 1e-5f);
        EXPECT_NEAR(c.f(0.25f), c.atQuarter, 1e-5f);
        EXPECT_NEAR(c.f(0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(c.f(1), c.at1, 1e-5f);
    }
}

TEST(EasingTest, OutBackOvershootsWithItsOwnConstant) {
    // The common 1.70158 form peaks near 1.1; this one goes higher.
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::fmax(peak, Easing::OutBack(i / 100.0f));
    EXPECT_GT(peak, 1.1f);
    // Here u = -0.25, which gives 1 - 0.0573 + 0.1669, about 1.1095.
    EXPECT_NEAR(Easing::OutBack(0.75f), 1 + 3.67f * -0.015625f + 2.67f * 0.0625f, 1e-6f);
}

TEST(EasingTest, CubicBezierIgnoresTheXControls) {
    float a = Easing::cubicBezier(0.1f, 0.8f, 0.9f, 0.2f, 0.3f);
    float b = Easing::cubicBezier(5.0f, 0.8f, -3.0f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(a, b);
    // With t = 0.3 the terms are 0.3528 + 0.0378 + 0.027 = 0.4176; only the second and fourth
    // arguments act as control values.
    EXPECT_NEAR(a, 3 * 0.49f * 0.3f * 0.8f + 3 * 0.7f * 0.09f * 0.2f + 0.027f, 1e-6f);
    EXPECT_FLOAT_EQ(Easing::cubicBezier(0, 0.8f, 0, 0.2f, 0), 0);
    EXPECT_FLOAT_EQ(Easing::cubicBezier(0, 0.8f, 0, 0.2f, 1), 1);
}

TEST(EasingTest, BezierCurvePassesThroughItsEndsAndBendsTowardTheMiddlePoint) {
    platform::Vector3 a{0, 0, 0}, m{1, 2, 0}, b{2, 0, 4};
    EXPECT_EQ(Easing::BezierCurve(0, a, m, b), a);
    EXPECT_EQ(Easing::BezierCurve(1, a, m, b), b);
    // At 0.5 the weights are 0.25, 0.5 and 0.25, so x = 0.5 + 0.5, y = 0.5 * 2 and z = 0.25 * 4.
    platform::Vector3 mid = Easing::BezierCurve(0.5f, a, m, b);
    EXPECT_FLOAT_EQ(mid.x, 1);
    EXPECT_FLOAT_EQ(mid.y, 1);
    EXPECT_FLOAT_EQ(mid.z, 1);
}

}  // namespace
