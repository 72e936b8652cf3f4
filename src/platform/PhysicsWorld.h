#pragma once
// The contact world, stepped after every round of FixedUpdate. Simulated bodies fall and come
// to rest on the floor or on the solid volume below them. Then overlaps that involve a trigger
// and a body are compared with the last step: new ones are reported as OnTriggerEnter, ended
// ones as OnTriggerExit, to the components of both objects. A volume that is switched off or
// destroyed leaves its contacts without an exit, as in the engine this game was made for.
#include <cstdint>
#include <vector>

#include "platform/FixedStepSystem.h"
#include "platform/Ref.h"

namespace platform {

class Collider;

class PhysicsWorld final : public FixedStepSystem {
public:
    float gravity = -9.81f;
    float floorY = 0.0f;

    void Step(float dt) override;

    static void Register(Collider* c);
    static void Unregister(Collider* c);
    static size_t ColliderCount();

private:
    struct Pair {
        Ref<Collider> a, b;
        uint64_t key;
    };
    void MoveBodies(float dt);
    void FindContacts();
    static void Dispatch(Collider* self, Collider* other, bool enter);

    std::vector<Pair> _pairs, _current;
    std::vector<uint64_t> _prevKeys, _curKeys;
};

}  // namespace platform
