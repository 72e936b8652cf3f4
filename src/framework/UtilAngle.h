#pragma once
// Angles in degrees unless the name says radians.
#include "platform/Math.h"

namespace Util {

// Signed angle from baseVec to direction: atan2 of the cross product's z and the dot product.
float Convert2Vec2Angle(platform::Vector3 direction, platform::Vector3 baseVec);
float Convert2Vec2Rad(platform::Vector3 direction, platform::Vector3 baseVec);
float Convert2Vec2Angle(platform::Vector2 direction, platform::Vector2 baseVec);
// Measured clockwise from up (+y): 0 for up, 90 for +x, 180 for down.
float ConvertDir2Angle(platform::Vector3 direction);
float ConvertDir2Rad(platform::Vector3 direction);

// Into [0, 360) when isBetween0And360, else into [-180, 180).
float NormalizeAngle(float angle, bool isBetween0And360);

// PrevAngle moved by a full turn when that makes the way to AfterAngle shorter, so a following
// interpolation turns the short way.
float ModRotAngle(float PrevAngle, float AfterAngle);

}  // namespace Util
