#pragma once
// A tappable rectangle: a press and a release over the same button, both on it, click it. The
// hit test finds it through a raycast-target graphic on its object or a child. Every click first
// asks the installed IClickSound (the game's press sound).

#include "platform/Component.h"
#include "platform/Event.h"

namespace platform::ui {

class Button : public Component {
  public:
    platform::Event<> onClick;
    bool interactable = true;

    // Clicks as a tap would, when the button can be clicked now (tests, keyboard).
    bool Click();
    bool CanClick() const;
};

}  // namespace platform::ui
