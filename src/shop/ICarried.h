#pragma once
// Anything that can be handed over: a carried item in the scene, or a DummyCash standing for an
// amount of money.
//
// Ownership: storages keep plain ICarried* to items that the scene owns. Suppliers hand items out
// as CarriedPtr (a shared_ptr): for a scene item it is a non-owning handle made by Borrow(), for a
// DummyCash minted by a WalletStorage it owns the token, so the token lives exactly as long as
// whoever took it keeps the handle. A handle never keeps a scene item alive.
#include <memory>

#include "platform/Math.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class ICarried {
  public:
    virtual ~ICarried() = default;

    virtual void Init() = 0;
    virtual void SetActiveRigidBody(bool isActive) = 0;
    virtual void RollMove(platform::Transform* parent, platform::Vector3 worldPosOffset) = 0;
    virtual void PassMove(platform::Transform* parent, platform::Vector3 worldPosOffset) = 0;
    // The item's scene object and node; absent (nullptr) for a DummyCash. A component that is
    // also an ICarried overrides these by forwarding to Component::gameObject() / transform().
    virtual platform::GameObject* gameObject() const = 0;
    virtual platform::Transform* transform() const = 0;
};

using CarriedPtr = std::shared_ptr<ICarried>;

// A handle to an item owned elsewhere (the scene); it does not extend the item's life.
inline CarriedPtr Borrow(ICarried* item) { return item ? CarriedPtr(CarriedPtr{}, item) : CarriedPtr{}; }
