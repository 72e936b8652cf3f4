#pragma once
// Vibration. The game's controller installs it at boot (it honours the player's switch);
// uninstalled, nothing vibrates.
#include "platform/Service.h"

namespace platform {

class IHaptics {
  public:
    virtual ~IHaptics() = default;
    // milliseconds on one platform, soundID the system sound used on the other.
    virtual void Vibrate(int milliseconds, int soundID) = 0;

    // Vibrates through the installed service, or does nothing.
    static void Request(int milliseconds, int soundID) {
        if (IHaptics* h = Service<IHaptics>::Get()) h->Vibrate(milliseconds, soundID);
    }
};

}  // namespace platform
