/*
 * The basket gives to whichever carrier asks while it holds something.
 */
#include "shop/CustomerStorage.h"

bool CustomerStorage::CanReceive(ColliderID carrierID) {
    return !IsFull() && carrierID == ColliderID::DisplayStand;
}

bool CustomerStorage::CanSupply(ColliderID carrierID) { return Count() > 0; }
