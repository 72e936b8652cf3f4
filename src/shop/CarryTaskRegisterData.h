#pragma once
// One start or end point of carrying work, announced by a facility when it starts.
#include <functional>

#include "platform/Math.h"
#include "shop/ColliderID.h"
#include "shop/ItemID.h"

struct CarryTaskRegisterData {
    ::ItemID ItemID = ::ItemID::undefined;
    platform::Vector3 Pos;                  // where a clerk stands to work here
    ColliderID ID = ColliderID::undefined;  // the facility floor's identity
    std::function<bool()> CanActionF;       // work is possible here now
};
