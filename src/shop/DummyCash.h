#pragma once
// An amount of money passed through the same hand-over calls as items. It has no scene object and
// all item operations do nothing.
#include "shop/ICarried.h"

class DummyCash : public ICarried {
  public:
    int Value = 0;

    DummyCash() = default;
    explicit DummyCash(int value) : Value(value) {}

    void Init() override {}
    void SetActiveRigidBody(bool) override {}
    void RollMove(platform::Transform*, platform::Vector3) override {}
    void PassMove(platform::Transform*, platform::Vector3) override {}
    platform::GameObject* gameObject() const override { return nullptr; }
    platform::Transform* transform() const override { return nullptr; }
};
