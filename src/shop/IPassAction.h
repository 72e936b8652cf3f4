#pragma once
// One hand-over a character repeats while it stands in an area: take, give, pay or collect.
#include "shop/TriggerType.h"

class IPassAction {
  public:
    virtual ~IPassAction() = default;
    virtual ::TriggerType TriggerType() const = 0;
    // Asked right before every start, so the counts it sees are current.
    virtual bool CanMove() = 0;
    virtual float MoveTime() const = 0;
    virtual float ActionTime() const = 0;
    virtual void OnMoveStart() = 0;
    virtual void OnMoveEnd() = 0;
};
