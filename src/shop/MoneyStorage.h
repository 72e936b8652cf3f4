#pragma once
// The coins paid into a release floor, up to its cost. Only the avatar pays in or takes out.
#include "shop/WalletStorage.h"

class MoneyStorage : public WalletStorage {
  public:
    MoneyStorage() = default;
    explicit MoneyStorage(int cost) : WalletStorage(cost) {}
    bool CanReceive(ColliderID carrierID) override;
    bool CanSupply(ColliderID carrierID) override;
};
