#pragma once
// A physics body. Simulated bodies are moved by the contact world (they fall and rest on what
// is below them); kinematic ones are moved only by code (scripted flights, re-parenting).
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Rigidbody : public Component {
  public:
    bool useGravity = true;
    Vector3 velocity{};  // world units per second; the contact world integrates it

    bool isKinematic() const { return _isKinematic; }
    // Turning kinematic drops the velocity, so a body let go again starts from rest.
    void SetIsKinematic(bool kinematic);
    bool isSimulated() const { return !_isKinematic; }

  private:
    bool _isKinematic = false;
};

}  // namespace platform
