#pragma once
// A full-screen colour over the back screen layer; the renderer fills the canvas with Color.
#include "platform/Color.h"
#include "platform/Component.h"

class FadeImage : public platform::Component {
  public:
    platform::Color Color{0, 0, 0, 0};
};
