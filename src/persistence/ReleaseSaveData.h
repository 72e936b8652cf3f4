#pragma once
// One facility's saved unlock state, an element of the facility document.
#include <cstdint>

struct ReleaseSaveData {
    int32_t FacilityID = 0;  // the number of the facility kind
    int32_t ID = 0;
    int32_t Paid = 0;
    int32_t ItemCount = 0;
};
