#pragma once
// One start or end point of carrying work, announced by a facility when it starts.
#include <functional>

#include "persistence/ItemID.h"
#include "platform/Math.h"
#include "play/ColliderID.h"

struct CarryTaskRegisterData {
    ::ItemID ItemID = ::ItemID::undefined;
    platform::Vector3 Pos;                  // where a clerk stands to work here
    ColliderID ID = ColliderID::undefined;  // the facility floor's identity
    std::function<bool()> CanActionF;       // work is possible here now
    // The announcing facility's place in the stage: points are kept in this order, so a
    // facility opened during the play takes the place a fresh build would give it.
    int Order = 0;
    // Given by the registry: names the point for as long as the play lasts.
    int Key = 0;
};
