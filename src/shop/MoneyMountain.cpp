#include "shop/MoneyMountain.h"

void MoneyMountain::Init(int value) {
    SetMaxCount(value);
    Value = value;
}

void MoneyMountain::AddValue(int value) {
    Value += value;
    SetMaxCount(Value);
}

bool MoneyMountain::CanSupply(ColliderID carrierID) { return Value > 0 && carrierID == ColliderID::Player; }
