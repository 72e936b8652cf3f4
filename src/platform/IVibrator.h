#pragma once
// The device's vibrator, installed by a front end that has one (the web page: the browser's
// vibration call). The game asks through IHaptics, which honours the player's switch first.
#include "platform/Service.h"

namespace platform {

class IVibrator {
  public:
    virtual ~IVibrator() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace platform
