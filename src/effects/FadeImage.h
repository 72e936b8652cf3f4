#pragma once
// A full-screen colour over the back screen layer; the renderer fills the canvas with Color.
#include "platform/Component.h"
#include "platform/Color.h"

class FadeImage : public platform::Component {
  public:
    platform::Color Color{0, 0, 0, 0};
};
