#pragma once
// The frame side of the deferred-save queue: writes the queued records once per frame after
// every update, from the moment the trusted clock is ready.
#include <memory>

#include "framework/ComponentBase.h"
#include "framework/SaveLoadManager.h"
#include "platform/Ref.h"

class KestoCommonSaveLoad : public KestoUL::Behaviour::ComponentBase {
  public:
    SaveLoadManager& Manager() { return *_manager; }
    void Start() override;
    void LateUpdate() override;

  private:
    static platform::Co WaitForClock(platform::Ref<KestoCommonSaveLoad> self);
    std::unique_ptr<SaveLoadManager> _manager = std::make_unique<SaveLoadManager>();
};
