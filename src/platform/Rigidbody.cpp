#include "platform/Rigidbody.h"

#include "platform/PhysicsWorld.h"

namespace platform {

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic != kinematic) {
        _isKinematic = kinematic;
        PhysicsWorld::BodyChanged(*this);
    }
    _sleeping = false;
    if (kinematic) velocity = {};
}

}  // namespace platform
