#include "shop/MoneyMountain.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void MoneyMountain::Init(int value) {
    SetMaxCount(value);
    Value = value;
}

void MoneyMountain::AddValue(int value) {
    // A stored stack near the top of the range plus a day of sales must not wrap into debt.
    const int64_t sum = int64_t{Value} + value;
    Value = static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    SetMaxCount(Value);
}

bool MoneyMountain::CanSupply(ColliderID carrierID) { return Value > 0 && carrierID == ColliderID::Player; }
