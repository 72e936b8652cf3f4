#include "platform/Rigidbody.h"

namespace platform {

void Rigidbody::SetIsKinematic(bool kinematic) {
    _isKinematic = kinematic;
    if (kinematic) velocity = {};
}

}  // namespace platform
