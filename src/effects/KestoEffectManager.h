#pragma once
// The app's homing-particle service: cash (or any sprite) flying from one node into another, such
// as coins into the coin display. One per app; a later copy destroys itself.
#include <string>

#include "effects/KestoParticleHoming.h"
#include "framework/KestoSingletonComponent.h"
#include "persistence/AssetContainer.h"
#include "platform/Co.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

class KestoEffectManager : public KestoUL::Behaviour::SingletonComponent<KestoEffectManager> {
  public:
    bool Initialized = false;
    Template _prefabFlyTextEffect;  // scene tunable, unused by the game

    // Builds the service with an emitter and its homing on a scene-level object (moved to the
    // persistent scene). Returns the registered instance: an earlier one when there is one.
    static KestoEffectManager* Create();

    void Start() override;

    // The homing emitter: the one set, else the first under this object.
    KestoParticleHoming* ParticleHoming();
    void SetParticleHoming(KestoParticleHoming* homing) { _particleHoming = homing; }

    // `count` cash particles, emitted one by one within this frame; stops early once either node
    // has gone. Nothing for count <= 0.
    void CreateHomingNormalCash(platform::Transform* start, platform::Transform* end, int count);
    // `count` cash particles emitted at once.
    void CreateHomingSuperCash(platform::Transform* start, platform::Transform* end, int count);
    // As the super cash, with sprite `sp`.
    void CreateHomingSprite(platform::Transform* start, platform::Transform* end, int count,
                            const std::string& sp);
    void CreateHomingSprite(platform::Vector3 start, platform::Transform* end, int count,
                            const std::string& sp);

  private:
    static platform::Co NormalCashRoutine(platform::Ref<KestoParticleHoming> homing,
                                          platform::Ref<platform::Transform> start,
                                          platform::Ref<platform::Transform> end, int count);

    platform::Ref<KestoParticleHoming> _particleHoming;
};
