#pragma once
// The pay-in floor that stands in for an unpaid unlockable. The avatar pays coins into it in
// chunks; once the cost is reached the object opens, and the floor goes.
#include <memory>

#include "platform/Ref.h"
#include "shop/ShopObject.h"

class ActivationFloor;
class ICarried;
class MoneyStorage;
class ShopReleaseObject;
struct CollisionDetail;

class ReleaseFloor : public ShopObject {
  public:
    struct References {
        platform::Ref<::ActivationFloor> ActivationFloor;  // the pay-in area
    };

    ReleaseFloor();
    ~ReleaseFloor() override;

    // Scene tunables.
    References rf;

    void Init() override {}
    // Hides the object and binds the floor to it. Registering the same object again re-binds
    // the area and keeps the paid amount and the subscriptions.
    void RegisterReleaseObj(ShopReleaseObject* releaseObj);
    // The balloon reads "paid/cost".
    void UpdateCapacity();
    void OnReceive(ICarried* item);
    void OnSupply(ICarried* item) {}
    // Opens the object, tells the stage, plays the effect and destroys the floor.
    void Release();

    void OnDestroy() override;

    MoneyStorage& Storage() const { return *_storage; }
    ShopReleaseObject* ReleaseObj() const;

  private:
    void DetachArea();

    std::shared_ptr<MoneyStorage> _storage;
    platform::Ref<ShopReleaseObject> _releaseObj;
    std::shared_ptr<CollisionDetail> _detail;
    bool _isSubscribed = false;
    bool _isReleased = false;
};
