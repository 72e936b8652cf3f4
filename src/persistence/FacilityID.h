#pragma once
// The shop's facilities. The numbers are written to the facility save document; keep them.
#include <cstdint>

#include "platform/EnumTable.h"

enum class FacilityID : int32_t {
    undefined = 0,
    CashRegister = 100,
    MeatGenerator = 1000,
    EggGreanStand = 2000,
    EggRedStand = 2001,
    EggGreanConverter = 3000,
    EggRedConverter = 3001,
    Clerk = 10000,
};

// The names stage layouts and state dumps write.
inline constexpr auto FacilityIDNames = platform::EnumNames<FacilityID>({
    {FacilityID::undefined, "undefined"},
    {FacilityID::CashRegister, "CashRegister"},
    {FacilityID::MeatGenerator, "MeatGenerator"},
    {FacilityID::EggGreanStand, "EggGreanStand"},
    {FacilityID::EggRedStand, "EggRedStand"},
    {FacilityID::EggGreanConverter, "EggGreanConverter"},
    {FacilityID::EggRedConverter, "EggRedConverter"},
    {FacilityID::Clerk, "Clerk"},
});

constexpr const char* ToString(FacilityID id) { return platform::NameOf(FacilityIDNames, id); }
