#pragma once
// A pile of banknotes (the register's cash stack, the bonus pile). Its ceiling follows its amount,
// so it always reads full; only the avatar collects from it.
#include "shop/WalletStorage.h"

class MoneyMountain : public WalletStorage {
  public:
    // MaxCount and Value both become value.
    void Init(int value);
    // Value += value (held at the int range's ends), then MaxCount = Value.
    void AddValue(int value);
    bool CanSupply(ColliderID carrierID) override;
};
