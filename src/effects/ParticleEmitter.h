#pragma once
// A small particle emitter for the screen layers. Particles live in world space, so moving the
// emitter to a new start never drags the ones already in flight. The renderer reads Particles()
// and SpriteName(); homing code reads and writes them back through Get/SetParticles.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

struct Particle {
    platform::Vector3 position{};  // world
    platform::Vector3 velocity{};
    float rotation = 0;  // degrees about the view axis
    float size = 1;
    float alpha = 1;
    float remainingLifetime = 0;
    float startLifetime = 1;
    uint16_t sprite = 0;  // index for SpriteName
};

class ParticleEmitter : public platform::Component {
  public:
    static constexpr int kMaxParticles = 1000;

    // Settings (scene tunables). The defaults suit the 1080 × 1920 reference canvas: a burst that
    // spreads in the screen plane and slows down.
    float StartLifetimeMin = 1.2f, StartLifetimeMax = 1.6f;
    float StartSpeedMin = 300, StartSpeedMax = 900;  // units per second
    float StartSize = 64;
    float Drag = 3;  // velocity lost per second, as a fraction
    platform::Vector3 Gravity{};
    bool Planar = true;  // spread in the x-y plane only
    int MaxParticles = kMaxParticles;
    // The sprite sheet; new particles take the first entry.
    std::vector<std::string> SpriteSheet{std::string()};

    ParticleEmitter();

    // Emits at the emitter's world position; particles beyond MaxParticles are dropped.
    void Emit(int count);
    void Clear() { _particles.clear(); }
    // Replaces the first entry of the sprite sheet; particles already emitted keep theirs.
    void SetFirstSprite(const std::string& sprite);

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Copies up to `max` live particles; returns how many.
    int GetParticles(Particle* out, int max) const;
    // Replaces the first `count` live particles (count is clamped to the live ones).
    void SetParticles(const Particle* in, int count);
    const std::string& SpriteName(uint16_t sprite) const;

    // Ages, moves and retires the particles.
    void Update() override;

  private:
    float Next01();
    uint16_t SpriteId(const std::string& name);

    std::vector<Particle> _particles;
    std::vector<std::string> _sprites;  // every sprite a particle has used, never shrinking
    uint64_t _rng = 0x9e3779b97f4a7c15ull;
};
