#pragma once
// A visual description a template attaches: one primitive shape of a colour and size, placed at
// an offset in the object's frame. The GLES renderer draws every active one; objects without
// one are left to the scene painters.
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Shape.h"

namespace platform {

class MeshRenderer : public Component {
  public:
    platform::Shape Shape = platform::Shape::Box;
    platform::Color Color{};
    Vector3 Size{1, 1, 1};     // in the object's frame, before its scale
    Vector3 Offset{};          // the shape's centre in the object's frame
    Quaternion Rotation{};     // the shape's turn in the object's frame
    bool Unlit = false;        // drawn in its flat colour (marks, glows)
    bool CastsShadow = false;  // a soft blob on the floor below
};

}  // namespace platform
