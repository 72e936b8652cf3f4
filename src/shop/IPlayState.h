#pragma once
// Whether the game is in its play state (taps are counted only there). The boot installs the game
// flow's answer; uninstalled, the game is not playing.
#include "platform/Service.h"

class IPlayState {
  public:
    virtual ~IPlayState() = default;
    virtual bool IsPlaying() = 0;

    static bool Playing() {
        IPlayState* s = platform::Service<IPlayState>::Get();
        return s && s->IsPlaying();
    }
};
