#pragma once
// One pairing of a start point with an end point of the same item kind.
#include <functional>

#include "persistence/ItemID.h"
#include "platform/Math.h"
#include "play/ColliderID.h"

struct CarryTask {
    ::ItemID ItemID = ::ItemID::undefined;
    platform::Vector3 Start;
    platform::Vector3 End;
    ColliderID SupplyID = ColliderID::undefined;
    ColliderID ReceiveID = ColliderID::undefined;
    std::function<bool()> IsSupplyF;
    std::function<bool()> IsReceivF;
    // The keys of its two points: they name the task while the list around it grows.
    int StartKey = 0;
    int EndKey = 0;
};
