#pragma once
// The launch scene's start: starts the app-open-ad service, waits for the common services and
// then changes to the game scene behind the logo cover.
#include "framework/ComponentBase.h"
#include "platform/Ref.h"

class AppLaunch : public KestoUL::Behaviour::ComponentBase {
  public:
    static constexpr float kFadeTime = 0.5f;
    void Start() override;

  private:
    static platform::Co StartSequence(platform::Ref<AppLaunch> self);
};
