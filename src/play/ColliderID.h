#pragma once
// Who or what a contact area belongs to. Characters pass their own identity when they ask a
// facility's storage, and the facility floor's identity when they ask their own.
#include <cstdint>

#include "platform/EnumTable.h"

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

inline constexpr auto ColliderIDNames = platform::EnumNames<ColliderID>({
    {ColliderID::undefined, "undefined"},
    {ColliderID::Player, "Player"},
    {ColliderID::Clerk, "Clerk"},
    {ColliderID::Customer, "Customer"},
    {ColliderID::CashRegister, "CashRegister"},
    {ColliderID::DisplayStand, "DisplayStand"},
    {ColliderID::Generator, "Generator"},
    {ColliderID::ConverterMeatToEggG, "ConverterMeatToEggG"},
    {ColliderID::ConverterMeatToEggR, "ConverterMeatToEggR"},
    {ColliderID::ReleaseFloor, "ReleaseFloor"},
    {ColliderID::Item, "Item"},
});

constexpr const char* ToString(ColliderID id) { return platform::NameOf(ColliderIDNames, id); }
