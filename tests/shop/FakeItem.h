#pragma once
// An item that is only itself: storages and hand-overs can hold it, nothing moves or shows it.
#include "shop/ICarried.h"

struct FakeItem : ICarried {
    int id = 0;
    explicit FakeItem(int i) : id(i) {}
    void Init() override {}
    void SetActiveRigidBody(bool) override {}
    void RollMove(platform::Transform*, platform::Vector3) override {}
    void PassMove(platform::Transform*, platform::Vector3) override {}
    platform::GameObject* gameObject() const override { return nullptr; }
    platform::Transform* transform() const override { return nullptr; }
};
