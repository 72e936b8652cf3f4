#pragma once
// Text in the world that always faces the camera (balloons, floor prices). Its height is in
// world units, so it keeps its size against the shop as the camera zooms.
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class TextLabel : public Component {
  public:
    std::string Text;
    platform::Color Color{1, 1, 1, 1};
    platform::Color Outline{0.1f, 0.1f, 0.15f, 1};  // alpha 0: none
    platform::Color Background{0, 0, 0, 0};         // a rounded bubble behind; alpha 0: none
    float Height = 0.45f;                           // letter height in world units
    Vector3 Offset{};                               // from the object's position, in world units
    bool Bold = true;
};

}  // namespace platform
