#pragma once
// A converter: meat handed into its intake is swallowed and comes out as an egg on its output
// pile, one per GenerateTime once its producer is busy. A full output keeps the debt until a
// later conversion finds room.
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
class ConvertPlayer;

class ItemConverter : public ShopReleaseObject {
  public:
    static constexpr int Capacity = 12;

    struct ImportReferences {
        platform::Ref<ActivationFloor> ImportFloor;
        // [0] the hop target in the intake, [1] the swallow point.
        std::vector<platform::Ref<platform::Transform>> ImportTrList;
        platform::Ref<platform::Transform> ClerkPosTr;  // where clerks deliver
    };
    struct ExportReferences {
        platform::Ref<ActivationFloor> ExportFloor;
        // [0] where products appear, [1] the output pile.
        std::vector<platform::Ref<platform::Transform>> ExportTrList;
        Template Item;                                  // the product
        platform::Ref<platform::Transform> ClerkPosTr;  // where clerks pick up
    };

    ItemConverter();
    ~ItemConverter() override;

    // Scene tunables.
    ::ItemID ImportItemID = ::ItemID::Meat;
    ::ItemID ExportItemID = ::ItemID::EggGrean;
    ImportReferences _inrf;
    ExportReferences _outrf;
    platform::Ref<ConvertPlayer> _convertPlayer;  // optional

    void Init() override;
    // Puts the saved output count back on the pile (without saving or moving anything).
    void LoadItemCount();

    StorageBase& ReceiveStorage();
    StorageBase& SupplyStorage() { return _splyStorage; }
    GeneratorBase<CarryItem>* Generator() const { return _generator.get(); }

  private:
    // The intake: a conversion takes out exactly the item it swallowed, so the stack never
    // keeps an item whose object is gone.
    class IntakeStorage : public StorageBase {
      public:
        using StorageBase::StorageBase;
        bool Remove(ICarried* item);
    };

    platform::Co Convert(platform::Ref<CarryItem> receivedItem);
    CarryItem* InstantiateFunc();
    platform::Co GenMove(platform::Ref<CarryItem> item);

    IntakeStorage _rcvStorage{Capacity};
    StorageBase _splyStorage{Capacity};
    std::unique_ptr<GeneratorBase<CarryItem>> _generator;
};
