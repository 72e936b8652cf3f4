/*
 * Keeps a capped list of particles that Emit fills from the public settings and Update ages, moves
 * and removes. A particle stores its sprite as an index into a list of names that only grows, so
 * changing the sheet leaves particles in flight as they are.
 */
#include "effects/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"

using platform::Vector3;

// Emit never goes past this many, so adding particles does not reallocate.
ParticleEmitter::ParticleEmitter() { _particles.reserve(kMaxParticles); }

float ParticleEmitter::Next01() {
    // Its own generator: effects must not shift the game's seeded random sequence.
    _rng ^= _rng << 13;
    // The state must never be 0, since shifts and xors would keep it there.
    _rng ^= _rng >> 7;
    _rng ^= _rng << 17;
    // The top 24 bits fit a float exactly, so the result lies in 0 up to but not including 1.
    return static_cast<float>(_rng >> 40) / static_cast<float>(1ull << 24);
}

uint16_t ParticleEmitter::SpriteId(const std::string& name) {
    for (size_t i = 0; i < _sprites.size(); ++i)
        if (_sprites[i] == name) return static_cast<uint16_t>(i);
    _sprites.push_back(name);
    return static_cast<uint16_t>(_sprites.size() - 1);
}

void ParticleEmitter::SetFirstSprite(const std::string& sprite) {
    if (SpriteSheet.empty())
        SpriteSheet.push_back(sprite);
    else
        SpriteSheet[0] = sprite;
}

const std::string& ParticleEmitter::SpriteName(uint16_t sprite) const {
    // Static because a reference is returned; it answers for an index out of range.
    static const std::string none;
    return sprite < _sprites.size() ? _sprites[sprite] : none;
}

void ParticleEmitter::Emit(int count) {
    const int cap = std::clamp(MaxParticles, 0, kMaxParticles);
    // With a cap of 100 and 90 alive, a request for 30 emits 10. If the cap was lowered below the
    // live count, this goes negative and nothing is emitted.
    count = std::min(count, cap - ParticleCount());
    if (count <= 0) return;
    const Vector3 origin = transform()->position();
    const uint16_t sprite = SpriteId(SpriteSheet.empty() ? std::string() : SpriteSheet[0]);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        const float angle = Next01() * 2 * platform::Mathf::PI;
        Vector3 dir{std::cos(angle), std::sin(angle), 0};
        if (!Planar) {
            // Scaling x and y by s keeps the direction at unit length: z = 0.6 gives s = 0.8. The
            // max keeps rounding from putting a negative under the root.
            const float z = Next01() * 2 - 1, s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {dir.x * s, dir.y * s, z};
        }
        p.velocity = dir * (StartSpeedMin + (StartSpeedMax - StartSpeedMin) * Next01());
        p.startLifetime = StartLifetimeMin + (StartLifetimeMax - StartLifetimeMin) * Next01();
        p.remainingLifetime = p.startLifetime;
        p.size = StartSize;
        p.sprite = sprite;
        _particles.push_back(p);
    }
}

int ParticleEmitter::GetParticles(Particle* out, int max) const {
    const int n = std::min(max, ParticleCount());
    std::copy_n(_particles.begin(), std::max(n, 0), out);
    return std::max(n, 0);
}

void ParticleEmitter::SetParticles(const Particle* in, int count) {
    // Particles past the count keep their values; none are added or removed.
    const int n = std::clamp(count, 0, ParticleCount());
    std::copy_n(in, n, _particles.begin());
}

void ParticleEmitter::Update() {
    if (_particles.empty()) return;
    const float dt = platform::Time::deltaTime();
    // Drag 3 at a 0.02 s step keeps 0.94 of the velocity. The floor of 0 stops a long step from
    // reversing it.
    const float keep = std::max(0.0f, 1 - Drag * dt);
    for (Particle& p : _particles) {
        p.remainingLifetime -= dt;
        p.velocity = (p.velocity + Gravity * dt) * keep;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
}
