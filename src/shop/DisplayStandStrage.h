#pragma once
// A display stand's eggs: stocked by the avatar and clerks, taken only by customers.
#include "shop/StorageBase.h"

class DisplayStandStrage : public StorageBase {
  public:
    DisplayStandStrage() : StorageBase(12) {}
    bool CanReceive(ColliderID carrierID) override;
    bool CanSupply(ColliderID carrierID) override;
};
