/*
 * Measures signed angles between directions and brings angles into a chosen range or next to
 * another angle.
 */
#include "framework/UtilAngle.h"

#include <cmath>

namespace Util {

float Convert2Vec2Rad(platform::Vector3 d, platform::Vector3 b) {
    // The arguments are the cross and dot products in the XY plane, with z adding to the dot
    // product alone. Going from (1, 0) to (0, 1) gives atan2(1, 0), a positive quarter turn.
    return std::atan2(d.x * b.y - d.y * b.x, d.x * b.x + d.y * b.y + d.z * b.z);
}

float Convert2Vec2Angle(platform::Vector3 d, platform::Vector3 b) {
    return Convert2Vec2Rad(d, b) * platform::Mathf::Rad2Deg;
}

float Convert2Vec2Angle(platform::Vector2 d, platform::Vector2 b) {
    return std::atan2(d.x * b.y - d.y * b.x, d.x * b.x + d.y * b.y) * platform::Mathf::Rad2Deg;
}

float ConvertDir2Rad(platform::Vector3 d) { return Convert2Vec2Rad(d, platform::Vector3::up()); }
float ConvertDir2Angle(platform::Vector3 d) { return Convert2Vec2Angle(d, platform::Vector3::up()); }

float NormalizeAngle(float angle, bool isBetween0And360) {
    float a = std::fmod(angle, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;  // a tiny negative angle can round up to 360
    // The signed range is -180 up to but not including 180: 270 becomes -90, and 180 becomes -180.
    if (!isBetween0And360 && a >= 180.0f) a -= 360.0f;
    return a;
}

float ModRotAngle(float PrevAngle, float AfterAngle) {
    // Shifts the previous angle by a turn so that interpolation takes the short way: from 350 to
    // 10 the difference is -340, so -10 is returned and 20 degrees remain.
    float d = std::fmod(AfterAngle - PrevAngle, 360.0f);
    if (d > 180.0f) return PrevAngle + 360.0f;
    if (d < -180.0f) return PrevAngle - 360.0f;
    return PrevAngle;
}

}  // namespace Util
