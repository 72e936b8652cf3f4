#pragma once
// The scene's effect layers and one-line calls for transient visuals. The world layer is an
// unrotated, unscaled scene-level node that world effects and flying shop items hang under, so
// that their world placement is their local one. Effects are fire-and-forget.
#include <string>
#include <vector>

#include "persistence/AssetContainer.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace platform {
class GameObject;
}

// A rising text: it climbs 200 units from where it was made, slowing down, over its display time.
class FlyText : public platform::Component {
  public:
    std::string Text;

    void Init(std::string text, float dispTime);
    void Update() override;

    platform::Vector3 StartPos() const { return _startPos; }
    float DispTime() const { return _dispTime; }

  private:
    platform::Vector3 _startPos{};
    float _dispTime = 1;
    float _elapsed = 0;
    bool _running = false;
};

class EffectManager : public platform::Component {
  public:
    // Set when the object is created; cleared when that object goes.
    static inline EffectManager* Inst = nullptr;

    // Scene tunables. An empty layer means the scene root level.
    platform::Ref<platform::Transform> EffectStage;
    platform::Ref<platform::Transform> EffectStage2D;
    platform::Ref<platform::Transform> EffectStage2DBack;
    // Fly-text templates by id; an id without a template gets a plain text object.
    std::vector<Template> FlyTxtList;

    void Awake() override;
    void OnDestroy() override;

    // A copy of the template under the world layer at worldPos, destroyed destroyTime seconds
    // later when that is above 0. Null when the template is not set.
    platform::GameObject* SetEffect(const Template& eff, platform::Vector3 worldPos, float destroyTime = 1);
    // Fly text `id` under the back screen layer at startPos, rising for destroyTime seconds and
    // destroyed then when destroyTime is above 0.
    platform::GameObject* CreateFlyText(std::string text, platform::Vector3 startPos, int id,
                                        float destroyTime);
};
