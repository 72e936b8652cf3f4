/*
 * Builds and fronts the one homing emitter. Each call fetches it through ParticleHoming and hands
 * the nodes, count and sprite to its CreateParticle; a missing emitter or node makes the call do
 * nothing.
 */
#include "effects/KestoEffectManager.h"

#include "framework/UtilLog.h"
#include "platform/GameObject.h"

using platform::Transform;

KestoEffectManager* KestoEffectManager::Create() {
    if (KestoEffectManager* existing = Inst()) return existing;
    platform::GameObject* root = platform::GameObject::Create("KestoEffectManager");
    platform::GameObject* emitter = platform::GameObject::Create("ParticleHoming", root->transform());
    // The emitter goes on before the homing, whose OnEnable looks for one on the same object.
    emitter->AddComponent<ParticleEmitter>();
    auto* homing = emitter->AddComponent<KestoParticleHoming>();
    auto* mgr = root->AddComponent<KestoEffectManager>();
    mgr->SetParticleHoming(homing);
    return mgr;
}

void KestoEffectManager::Start() {
    ParticleHoming();
    Initialized = true;
}

KestoParticleHoming* KestoEffectManager::ParticleHoming() {
    // Searched only while the reference is empty, so a homing set by Create is kept.
    if (!_particleHoming && gameObject())
        _particleHoming = gameObject()->GetComponentInChildren<KestoParticleHoming>(true);
    return _particleHoming.get();
}

void KestoEffectManager::CreateHomingNormalCash(Transform* start, Transform* end, int count) {
    if (count <= 0) return;
    StartCoroutine(NormalCashRoutine(ParticleHoming(), start, end, count));
}

platform::Co KestoEffectManager::NormalCashRoutine(platform::Ref<KestoParticleHoming> homing,
                                                   platform::Ref<Transform> start,
                                                   platform::Ref<Transform> end, int count) {
    for (int i = 0; i < count; ++i) {
        KestoParticleHoming* h = homing.get();
        if (!h || !start || !end) co_return;
        // Nothing is awaited in this loop, so a count of 5 makes five single emissions in one go.
        // The references are tested again before each.
        h->CreateParticle(start.get(), end.get(), 1);
    }
    co_return;
}

void KestoEffectManager::CreateHomingSuperCash(Transform* start, Transform* end, int count) {
    KestoParticleHoming* h = ParticleHoming();
    if (!h || !start || !end) return;
    // One emission for the whole count; the homing drops a count of 0 or less.
    h->CreateParticle(start, end, count);
}

void KestoEffectManager::CreateHomingSprite(Transform* start, Transform* end, int count,
                                            const std::string& sp) {
    KestoParticleHoming* h = ParticleHoming();
    if (!h || !start || !end) return;
    h->CreateParticle(start, end, count, sp);
}

void KestoEffectManager::CreateHomingSprite(platform::Vector3 start, Transform* end, int count,
                                            const std::string& sp) {
    Util::Log("create particle", "aqua");
    KestoParticleHoming* h = ParticleHoming();
    if (!h || !end) return;
    // The point is used as given, without PointOf, so for a screen target the caller must pass
    // canvas coordinates.
    h->CreateParticle(start, end, count, sp);
}
