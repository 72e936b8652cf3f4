#pragma once
// What the avatar or a clerk carries. They pick up only at the generator and converter outputs and
// hand over only at converter inputs and display stands.
#include "shop/StorageBase.h"

class PlayerStorage : public StorageBase {
  public:
    explicit PlayerStorage(int fullAmount) : StorageBase(fullAmount) {}
    bool CanReceive(ColliderID carrierID) override;
    bool CanSupply(ColliderID carrierID) override;
};
