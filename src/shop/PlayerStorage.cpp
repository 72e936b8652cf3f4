/*
 * The carrier tested here is the area's ID, not the character's: both converters pass in either
 * direction, the generator only for receiving and the display stand only for supplying.
 */
#include "shop/PlayerStorage.h"

bool PlayerStorage::CanReceive(ColliderID carrierID) {
    if (IsFull()) return false;
    return carrierID == ColliderID::Generator || carrierID == ColliderID::ConverterMeatToEggG ||
           carrierID == ColliderID::ConverterMeatToEggR;
}

bool PlayerStorage::CanSupply(ColliderID carrierID) {
    if (Count() <= 0) return false;
    return carrierID == ColliderID::ConverterMeatToEggG || carrierID == ColliderID::ConverterMeatToEggR ||
           carrierID == ColliderID::DisplayStand;
}
