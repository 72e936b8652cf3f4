#pragma once
// The receiving side of a hand-over. carrierID names the other party by its collider identity.
#include "play/ColliderID.h"

class ICarried;

class IReceive {
  public:
    virtual ~IReceive() = default;
    virtual bool CanReceive(ColliderID carrierID) = 0;
    // item lives at least for the call; storages keep scene items, never DummyCash tokens.
    virtual bool TryReceiveRequest(ICarried* item) = 0;
};
