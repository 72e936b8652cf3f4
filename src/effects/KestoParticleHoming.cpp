/*
 * Starts bursts on an emitter and steers its particles afterwards. Emit stores the target and
 * fires the burst; LateUpdate then copies the particles out, bends their positions and writes them
 * back. There is one target for the whole emitter, so a burst with a new target also redirects the
 * particles in flight.
 */
#include "effects/KestoParticleHoming.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

platform::Vector3 KestoParticleHoming::PointOf(const platform::Transform* node) {
    // Screen elements are placed by their rectangles, not their transforms: the particles fly
    // on the canvas, so a screen node counts by its rectangle's centre.
    if (auto* rect = node->gameObject()->GetComponent<platform::ui::RectTransform>()) {
        const platform::ui::Rect r = rect->GetCanvasRect();
        // A rectangle at (100, 200) sized 80 by 40 gives (140, 220, 0).
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
    }
    return node->position();
}

void KestoParticleHoming::OnEnable() {
    if (!_system) _system = gameObject()->GetComponent<ParticleEmitter>();
}

void KestoParticleHoming::CreateParticle(platform::Transform* start, platform::Transform* target,
                                         int particleCount) {
    CreateParticle(start, target, particleCount, _spriteNormalCash);
}

void KestoParticleHoming::CreateParticle(platform::Transform* start, platform::Transform* target,
                                         int particleCount, const std::string& sp) {
    if (!start) return;
    _start = start;
    Emit(PointOf(start), target, particleCount, sp);
}

void KestoParticleHoming::CreateParticle(platform::Vector3 start, platform::Transform* target,
                                         int particleCount, const std::string& sp) {
    _start.Reset();
    Emit(start, target, particleCount, sp);
}

void KestoParticleHoming::Emit(platform::Vector3 start, platform::Transform* target, int count,
                               const std::string& sp) {
    // Covers a call that comes before OnEnable has found the emitter.
    if (!_system && gameObject()) _system = gameObject()->GetComponent<ParticleEmitter>();
    ParticleEmitter* system = _system.get();
    if (!system || count <= 0) return;
    _target = target;
    if (target) {
        _targetPos = PointOf(target);
        _homing = true;
    }
    // Sprite and position come before Emit, which reads both once for the burst.
    system->SetFirstSprite(sp);
    system->transform()->SetPosition(start);
    system->Emit(count);
}

void KestoParticleHoming::LateUpdate() {
    if (!_homing) return;
    ParticleEmitter* system = _system.get();
    if (!system) return;
    // A target that has gone (its screen reloaded) still gets the cash already on its way.
    if (platform::Transform* target = _target.get()) _targetPos = PointOf(target);
    // The buffer is static and shared by every homing, so its contents count only within this
    // call.
    const int n = system->GetParticles(_particles, ParticleEmitter::kMaxParticles);
    if (n == 0) {
        // With a live target, homing stays on while the emitter is empty; it ends once both target
        // and particles are gone.
        if (!_target) _homing = false;
        return;
    }
    const platform::Vector3 P = _targetPos;
    for (int i = 0; i < n; ++i) {
        Particle& p = _particles[i];
        // Three turns a second, unwinding to 0 degrees at the end of life.
        p.rotation = p.remainingLifetime * 1080;
        if (p.remainingLifetime >= 1) continue;
        const float life = p.startLifetime > 0 ? p.startLifetime : 1;
        // The share of the remaining gap closed this frame. With life 1.25 and distance 5, 0.25 s
        // left gives 0.8^5, about 0.33; it nears 1 as the lifetime runs out, which lands the
        // particle on the target.
        const float t = std::clamp(std::pow(1 - p.remainingLifetime / life, _reactionDistance), 0.0f, 1.0f);
        p.position = p.position + (P - p.position) * t;
    }
    system->SetParticles(_particles, n);
}
