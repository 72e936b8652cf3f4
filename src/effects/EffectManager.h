#pragma once
// The scene's effect layers. For now only the world layer: an unrotated, unscaled scene-level
// node that world effects and flying shop items hang under, so that their world placement is
// their local one.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

class EffectManager : public platform::Component {
  public:
    // Set when the object is created; cleared when that object goes.
    static inline EffectManager* Inst = nullptr;

    // Scene tunable. Empty means the scene root level, which serves the same purpose.
    platform::Ref<platform::Transform> EffectStage;

    void Awake() override;
    void OnDestroy() override;
};
