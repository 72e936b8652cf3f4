#pragma once
// What a canvas draws and hit-tests: images (flat or rounded rectangles, optionally filled in
// part) and text labels. Each sits on an object with a RectTransform.
#include <cstdint>
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace platform::ui {

class RectTransform;

// Reads and assigns as a plain bool. A change is counted: the hit test keeps its list of targets
// until something it was made from changes.
class RaycastFlag {
  public:
    RaycastFlag(bool on = true) : _on(on) {}  // NOLINT: implicit on purpose
    RaycastFlag(const RaycastFlag&) = default;
    RaycastFlag& operator=(const RaycastFlag& other) { return *this = other._on; }
    RaycastFlag& operator=(bool on) {
        if (on != _on) {
            _on = on;
            ++s_changes;
        }
        return *this;
    }
    operator bool() const { return _on; }  // NOLINT: implicit on purpose
    static uint64_t Changes() { return s_changes; }

  private:
    bool _on;
    static inline uint64_t s_changes = 0;
};

class Graphic : public Component {
  public:
    platform::Color color{1, 1, 1, 1};
    // Takes part in the hit test (blocks what lies under it).
    RaycastFlag raycastTarget = true;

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
