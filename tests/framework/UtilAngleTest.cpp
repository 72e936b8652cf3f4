/*
 * Pins down the sign, range and wrap rules of the angle helpers, in degrees unless the name says
 * Rad.
 */
#include "framework/UtilAngle.h"

#include <gtest/gtest.h>

using platform::Vector2;
using platform::Vector3;

TEST(UtilAngleTest, DirectionAngleIsClockwiseFromUp) {
    EXPECT_NEAR(Util::ConvertDir2Angle({0, 1, 0}), 0, 1e-4);
    EXPECT_NEAR(Util::ConvertDir2Angle({1, 0, 0}), 90, 1e-4);
    EXPECT_NEAR(Util::ConvertDir2Angle({0, -1, 0}), 180, 1e-4);
    EXPECT_NEAR(Util::ConvertDir2Angle({-1, 0, 0}), -90, 1e-4);
    EXPECT_NEAR(Util::ConvertDir2Rad({1, 0, 0}), 1.5707963f, 1e-5);
    // The sign is opposite to ConvertDir2Angle: a clockwise turn from up to right is negative
    // here.
    EXPECT_NEAR(Util::Convert2Vec2Angle(Vector2{0, 1}, Vector2{1, 0}), -90, 1e-4);
}

TEST(UtilAngleTest, NormalizeAndShortestTurn) {
    // The range is [0, 360) when positive is set, else [-180, 180), so 180 becomes -180. Adding
    // 360 to -1e-6f rounds to 360 in float, which must still come out as 0.
    struct Case {
        float angle;
        bool positive;
        float expected;
    } cases[] = {{370, true, 10}, {-10, true, 350},  {180, false, -180}, {-190, false, 170},
                 {360, true, 0},  {-1e-6f, true, 0}, {540, false, -180}};
    for (const auto& c : cases)
        EXPECT_NEAR(Util::NormalizeAngle(c.angle, c.positive), c.expected, 1e-3) << c.angle;

    EXPECT_EQ(Util::ModRotAngle(10, 350), 370);  // turn down through 0, not up through 180
    EXPECT_EQ(Util::ModRotAngle(350, 10), -10);
    EXPECT_EQ(Util::ModRotAngle(10, 100), 10);
}
