/*
 * CanReceive() refuses a customer even when there is room, and CanSupply() refuses Player and
 * Clerk even when eggs remain.
 */
#include "shop/DisplayStandStrage.h"

bool DisplayStandStrage::CanReceive(ColliderID carrierID) {
    return !IsFull() && (carrierID == ColliderID::Player || carrierID == ColliderID::Clerk);
}

bool DisplayStandStrage::CanSupply(ColliderID carrierID) {
    return Count() > 0 && carrierID == ColliderID::Customer;
}
