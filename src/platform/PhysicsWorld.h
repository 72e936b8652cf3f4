#pragma once
// The contact world, stepped after every round of FixedUpdate. Simulated bodies fall and come
// to rest on the floor or on the solid volume below them. Then overlaps that involve a trigger
// and a body are compared with the last step: new ones are reported as OnTriggerEnter, ended
// ones as OnTriggerExit, to the components of both objects. A volume that is switched off or
// destroyed leaves its contacts without an exit, as in the engine this game was made for.
//
// Walking characters are moved by code, not by the step; one steered by hand asks Slide for
// how far it gets among the fixed volumes (solid volumes without a body: walls, counters).
#include <cstdint>
#include <vector>

#include "platform/FixedStepSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Collider;
class SphereCollider;
class Rigidbody;

class PhysicsWorld final : public FixedStepSystem {
public:
    float gravity = -9.81f;
    float floorY = 0.0f;

    void Step(float dt) override;

    static void Register(Collider* c);
    static void Unregister(Collider* c);
    static size_t ColliderCount();
    // What the next step takes of a registered volume is taken anew, not carried over.
    static void MarkChanged(const Collider* c);
    // A body made kinematic or simulated: the volumes on its object are taken again.
    static void BodyChanged(const Rigidbody& rb);
    // A sleeping body given a velocity or woken by code: the next step walks it again.
    static void Woken(const Rigidbody& rb);

    // Where the object of `mover` ends up when moved by `motion` over the ground: fixed volumes
    // hold the sphere back, the part of the motion into a surface is dropped and the rest slides
    // along it. Only ever pushed sideways, so the height is kept. A move is taken in steps of
    // half the radius (up to 128 radii in one call), so nothing thin is passed through.
    static Vector3 Slide(const SphereCollider& mover, Vector3 motion);

private:
    struct Pair {
        Ref<Collider> a, b;  // a is the one that came first in its step's sweep order
        uint64_t key;        // the two handle indices
        // Their keys in that sweep order (left edge, then registration order): the order of
        // discovery, in which the contact's begin and end are told.
        float ax, bx;
        uint64_t sa, sb;
        uint32_t pa, pb;  // the two volumes' numbers in the steps' records
    };
    void MoveBodies(float dt, uint64_t now, bool full);
    void FindContacts(uint64_t now, bool full);
    static void Dispatch(Collider* self, Collider* other, bool enter);
    static void CheckUntold(const Collider& c);  // debug builds

    std::vector<Pair> _pairs, _found, _dropped, _events;
    std::vector<uint64_t> _foundKeys, _droppedKeys;
    uint64_t _lastStep = 0;  // the number of this world's last step (0: none yet)
};

}  // namespace platform
