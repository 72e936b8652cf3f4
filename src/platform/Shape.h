#pragma once
// The primitive shapes every model is built from. Each is unit-sized around its centre: a box
// of edge 1, a sphere of diameter 1, a cylinder, cone and capsule of diameter 1 and height 1
// along y, a quad and a disc of size 1 lying flat on y = 0 facing up.
#include <cstdint>

namespace platform {

enum class Shape : uint8_t { Box, Sphere, Cylinder, Capsule, Cone, Quad, Disc };
inline constexpr int kShapeCount = 7;

}  // namespace platform
