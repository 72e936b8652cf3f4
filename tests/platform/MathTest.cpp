#include <gtest/gtest.h>

#include <cmath>

#include "platform/Math.h"

using platform::BitIdentical;
using platform::Quaternion;
using platform::Vector3;

namespace {

// A turn of no angle skips the sine and cosine: its quaternion must be the bits they give,
// the sign of a zero angle included (it reaches every product the rotation takes part in).
TEST(MathTest, ANoTurnAboutAnyAxisIsWhatTheSineAndCosineGive) {
    const Vector3 axes[] = {Vector3::up(), Vector3::right(), {0.3f, -2.0f, 0.5f}, {-1, 0, 0}};
    for (float degrees : {0.0f, -0.0f, 90.0f, -0.001f}) {
        for (Vector3 axis : axes) {
            SCOPED_TRACE(testing::Message() << degrees << " about " << axis.x << "," << axis.y << "," << axis.z);
            const Vector3 a = axis.normalized();
            const float h = degrees * platform::Mathf::Deg2Rad * 0.5f;
            const float s = std::sin(h);
            const Quaternion want{a.x * s, a.y * s, a.z * s, std::cos(h)};
            EXPECT_TRUE(BitIdentical(Quaternion::AngleAxis(degrees, axis), want));
        }
    }
}

}  // namespace
