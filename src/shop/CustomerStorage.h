#pragma once
// A customer's basket, sized to the count it wants. It fills only at a display stand.
#include "shop/StorageBase.h"

class CustomerStorage : public StorageBase {
  public:
    explicit CustomerStorage(int fullAmount) : StorageBase(fullAmount) {}
    bool CanReceive(ColliderID carrierID) override;
    bool CanSupply(ColliderID carrierID) override;
};
