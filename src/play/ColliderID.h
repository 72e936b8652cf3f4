#pragma once
// Who or what a contact area belongs to. Characters pass their own identity when they ask a
// facility's storage, and the facility floor's identity when they ask their own.
#include <cstdint>

enum class ColliderID : int32_t {
    undefined = 0,
    Player = 1,
    Clerk = 2,
    Customer = 3,
    CashRegister = 100,
    DisplayStand = 200,
    Generator = 300,  // also the identity a producer uses on its own storage
    ConverterMeatToEggG = 400,
    ConverterMeatToEggR = 401,
    ReleaseFloor = 1000,
    Item = 10000,  // the bonus money pile's floor
};

constexpr const char* ToString(ColliderID id) {
    switch (id) {
        case ColliderID::undefined:
            return "undefined";
        case ColliderID::Player:
            return "Player";
        case ColliderID::Clerk:
            return "Clerk";
        case ColliderID::Customer:
            return "Customer";
        case ColliderID::CashRegister:
            return "CashRegister";
        case ColliderID::DisplayStand:
            return "DisplayStand";
        case ColliderID::Generator:
            return "Generator";
        case ColliderID::ConverterMeatToEggG:
            return "ConverterMeatToEggG";
        case ColliderID::ConverterMeatToEggR:
            return "ConverterMeatToEggR";
        case ColliderID::ReleaseFloor:
            return "ReleaseFloor";
        case ColliderID::Item:
            return "Item";
    }
    return "";
}
