#pragma once
// Pulls the particles of an emitter onto a target node: they fly freely under the emitter's
// settings until their last second, then are drawn ever harder onto the target and end on it.
#include <string>

#include "effects/ParticleEmitter.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

class KestoParticleHoming : public platform::Component {
  public:
    // Scene tunables.
    std::string _spriteNormalCash = "cash";
    float _reactionDistance = 5;
    platform::Ref<ParticleEmitter> _system;  // taken from this object when first enabled if unset

    void OnEnable() override;
    void LateUpdate() override;

    // Remembers the nodes, puts `sp` (the cash sprite by default) first on the emitter's sheet,
    // moves the emitter to the start and emits. Nothing without an emitter or a start.
    void CreateParticle(platform::Transform* start, platform::Transform* target, int particleCount);
    void CreateParticle(platform::Transform* start, platform::Transform* target, int particleCount,
                        const std::string& sp);
    void CreateParticle(platform::Vector3 start, platform::Transform* target, int particleCount,
                        const std::string& sp);

    platform::Transform* Target() const { return _target.get(); }
    // Where the particles are pulled to: the target's world position, or its last one once it has gone.
    platform::Vector3 TargetPosition() const { return _targetPos; }
    bool IsHoming() const { return _homing; }
    // Where a node stands for the particles: a screen element's rectangle centre on the
    // canvas, any other node's world position.
    static platform::Vector3 PointOf(const platform::Transform* node);

  private:
    void Emit(platform::Vector3 start, platform::Transform* target, int count, const std::string& sp);

    platform::Ref<platform::Transform> _start;
    platform::Ref<platform::Transform> _target;
    platform::Vector3 _targetPos{};
    bool _homing = false;

    static inline Particle _particles[ParticleEmitter::kMaxParticles];
};
