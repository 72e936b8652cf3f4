/*
 * Lets only the player through in either direction, and stops taking coins once Value reaches
 * MaxCount().
 */
#include "shop/MoneyStorage.h"

bool MoneyStorage::CanReceive(ColliderID carrierID) {
    return Value < MaxCount() && carrierID == ColliderID::Player;
}

bool MoneyStorage::CanSupply(ColliderID carrierID) { return Value > 0 && carrierID == ColliderID::Player; }
