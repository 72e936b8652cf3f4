#pragma once
// What a canvas draws and hit-tests: images (flat or rounded rectangles, optionally filled in
// part) and text labels. Each sits on an object with a RectTransform.
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace platform::ui {

class RectTransform;

class Graphic : public Component {
  public:
    platform::Color color{1, 1, 1, 1};
    // Takes part in the hit test (blocks what lies under it).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
};

class Image : public Graphic {
  public:
    std::string sprite;       // a named picture for the renderer; empty: a plain rectangle
    float cornerRadius = 24;  // canvas units
    float fillAmount = 1;     // 0..1, filled from the left (gauges)
};

enum class TextAnchor { Left, Center, Right };

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 64;  // letter size in canvas units
    TextAnchor alignment = TextAnchor::Center;
    platform::Color outline{0, 0, 0, 0};  // alpha 0: none
};

}  // namespace platform::ui
