#pragma once
// The unlock record of one facility or clerk: who it is, what it costs, what has been paid and
// the one count it keeps between launches (items held, or money waiting at the register).
#include "persistence/FacilityID.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

class ReleaseFloor;

struct ShopReleaseData {
    // Scene tunables. (FacilityID, ID) is the save key, so ID must be distinct per kind.
    int ID = 0;
    int Cost = 0;
    ::FacilityID FacilityID = ::FacilityID::undefined;
    platform::Ref<platform::Transform> ReleaseFloorParent;

    int Paid = 0;
    // The floor standing in for the object while it is unpaid, if any.
    platform::Ref<::ReleaseFloor> ReleaseFloor;
    int ItemCount = 0;
};
