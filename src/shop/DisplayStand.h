#pragma once
// A display stand: eggs stocked by the avatar and clerks rest on its slots until customers take
// them. It offers itself to customers as the goal for its egg kind.
#include <vector>

#include "persistence/ItemID.h"
#include "platform/Ref.h"
#include "shop/DisplayStandStrage.h"
#include "shop/IDestCustomer.h"
#include "shop/ShopReleaseObject.h"

class ActivationFloor;

class DisplayStand : public ShopReleaseObject, public IDestCustomer {
  public:
    // Scene tunables.
    ItemID _itemID = ItemID::EggGrean;
    platform::Ref<ActivationFloor> _activateFloor;
    std::vector<platform::Ref<platform::Transform>> _displayPosList;   // one slot per stored item (12)
    std::vector<platform::Ref<platform::Transform>> _CustomerPosList;  // where customers walk to
    platform::Ref<platform::Transform> _clerkPosTr;                    // where clerks deliver

    void Init() override;
    // Puts the saved eggs back on their slots.
    void LoadItemCount();
    void OnReceive(ICarried* item);
    void OnSupply(ICarried* item);
    void UpdateBalloon();
    // The customer places in turn, starting with place 0.
    platform::Vector3 GetCustomerDestPos() override;

    DisplayStandStrage& Storage() { return _storage; }

  private:
    platform::Transform* Slot(int index) const;

    DisplayStandStrage _storage;
    int _getPosCount = -1;
};
