#pragma once
// The shop's facilities. The numbers are written to the facility save document; keep them.
#include <cstdint>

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

constexpr const char* ToString(FacilityID id) {
    switch (id) {
        case FacilityID::undefined:
            return "undefined";
        case FacilityID::CashRegister:
            return "CashRegister";
        case FacilityID::MeatGenerator:
            return "MeatGenerator";
        case FacilityID::EggGreanStand:
            return "EggGreanStand";
        case FacilityID::EggRedStand:
            return "EggRedStand";
        case FacilityID::EggGreanConverter:
            return "EggGreanConverter";
        case FacilityID::EggRedConverter:
            return "EggRedConverter";
        case FacilityID::Clerk:
            return "Clerk";
    }
    return "";
}
