#pragma once
// A system stepped once per fixed step after every FixedUpdate: the physics and contact world.
namespace platform {

class FixedStepSystem {
  public:
    virtual ~FixedStepSystem() = default;
    virtual void Step(float fixedDeltaTime) = 0;
};

}  // namespace platform
