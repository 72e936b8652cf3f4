#pragma once
// A plain screen text made by the effect layers (tutorial texts); the renderer reads it as it is.
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

class EffectText : public platform::Component {
  public:
    std::string Text;
    platform::Color Color{1, 1, 1, 1};
    bool Bold = false;
};
