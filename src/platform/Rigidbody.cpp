#include "platform/Rigidbody.h"

#include "platform/PhysicsWorld.h"

namespace platform {

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic != kinematic) {
        _isKinematic = kinematic;
        PhysicsWorld::BodyChanged(*this);
    }
    if (_sleeping) {
        _sleeping = false;
        PhysicsWorld::Woken(*this);
    }
    if (kinematic) _velocity = {};
}

void Rigidbody::SetVelocity(Vector3 v) {
    _velocity = v;
    // A sleeper with no speed stays passed over, as before the call.
    if (_sleeping && v.sqrMagnitude() != 0) PhysicsWorld::Woken(*this);
}

}  // namespace platform
