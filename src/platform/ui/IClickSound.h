#pragma once
// What every button click sounds like (the game's press sound). The boot installs it;
// uninstalled, clicks are silent.
#include "platform/Service.h"

namespace platform::ui {

class IClickSound {
  public:
    virtual ~IClickSound() = default;
    // Called for every click of every button, before the button's own listeners.
    virtual void OnAnyClick() = 0;

    static void Play() {
        if (IClickSound* s = Service<IClickSound>::Get()) s->OnAnyClick();
    }
};

}  // namespace platform::ui
