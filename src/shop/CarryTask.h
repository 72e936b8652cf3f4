#pragma once
// One pairing of a start point with an end point of the same item kind.
#include <functional>

#include "platform/Math.h"
#include "shop/ColliderID.h"
#include "shop/ItemID.h"

struct CarryTask {
    ::ItemID ItemID = ::ItemID::undefined;
    platform::Vector3 Start;
    platform::Vector3 End;
    ColliderID SupplyID = ColliderID::undefined;
    ColliderID ReceiveID = ColliderID::undefined;
    std::function<bool()> IsSupplyF;
    std::function<bool()> IsReceivF;
};
