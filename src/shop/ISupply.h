#pragma once
// The supplying side of a hand-over. carrierID names the other party by its collider identity.
#include "play/ColliderID.h"
#include "shop/ICarried.h"

class ISupply {
  public:
    virtual ~ISupply() = default;
    virtual bool CanSupply(ColliderID carrierID) = 0;
    // out is empty when the answer is false. See ICarried.h for who owns what comes back.
    virtual bool TrySupplyRequest(CarriedPtr& out, int SupplyCount) = 0;
    virtual bool TryPeek(CarriedPtr& out) = 0;
};
