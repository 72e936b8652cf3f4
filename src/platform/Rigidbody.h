#pragma once
// A physics body. Simulated bodies are moved by the contact world (they fall and rest on what
// is below them); kinematic ones are moved only by code (scripted flights, re-parenting).
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Rigidbody : public Component {
  public:
    bool useGravity = true;
    // World units per second; the contact world integrates it. Set through SetVelocity, so a
    // sleeper given one is walked again by the next step.
    Vector3 velocity() const { return _velocity; }
    void SetVelocity(Vector3 v);

    bool isKinematic() const { return _isKinematic; }
    // Turning kinematic drops the velocity, so a body let go again starts from rest.
    void SetIsKinematic(bool kinematic);
    bool IsSleeping() const { return _sleeping; }
    bool isSimulated() const { return !_isKinematic; }

  private:
    friend class PhysicsWorld;
    Vector3 _velocity{};
    // What a step reads of a sleeper to pass it over stands together, next to the velocity.
    bool _isKinematic = false;
    // A body at rest sleeps until it is moved, given a velocity, or what holds it up changes.
    bool _sleeping = false;
    uint32_t _supportGen = 0, _supportIndex = 0;  // handle of the supporting volume (0: floor)
    uint32_t _supportProxy = 0;  // its number in the contact world's records
    // The last step that found it still asleep; while neither it nor its support has been told
    // of a change since, and no velocity was given, that is still so.
    uint64_t _checkedAt = 0;
    Vector3 _restPos{};
    float _supportTop = 0;
};

}  // namespace platform
