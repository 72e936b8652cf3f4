/*
 * Switches a body between simulated and code-driven, waking it either way.
 */
#include "platform/Rigidbody.h"

namespace platform {

void Rigidbody::SetIsKinematic(bool kinematic) {
    _isKinematic = kinematic;
    _sleeping = false;
    if (kinematic) velocity = {};
}

}  // namespace platform
