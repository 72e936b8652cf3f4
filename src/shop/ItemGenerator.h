#pragma once
// The meat generator: fills its pick-up pile to 12, one product per GenerateTime, and makes a
// new one for every product taken.
#include <memory>
#include <vector>

#include "persistence/AssetContainer.h"
#include "persistence/ItemID.h"
#include "platform/Co.h"
#include "platform/Ref.h"
#include "shop/GeneratorBase.h"
#include "shop/ShopReleaseObject.h"
#include "shop/StorageBase.h"

class ActivationFloor;
class CarryItem;

class ItemGenerator : public ShopReleaseObject {
  public:
    static constexpr int Capacity = 12;

    ItemGenerator();
    ~ItemGenerator() override;

    // Scene tunables.
    ::ItemID ItemID = ::ItemID::Meat;
    Template _item;  // the product
    // [0] where products appear (and stay parented), [1] where they slide to.
    std::vector<platform::Ref<platform::Transform>> _generatePoints;
    platform::Ref<platform::Transform> ClerkPosTr;
    platform::Ref<ActivationFloor> _activationFloor;

    void Init() override;
    // Nothing to restore: a generator always refills itself.
    void LoadItemCount() {}

    StorageBase* Storage() const { return _storage.get(); }
    GeneratorBase<CarryItem>* Generator() const { return _generator.get(); }

  private:
    CarryItem* InstantiateFunc();
    platform::Co GenerateMove(platform::Ref<CarryItem> item);

    std::unique_ptr<StorageBase> _storage;
    std::unique_ptr<GeneratorBase<CarryItem>> _generator;
};
