#pragma once
// Gives the top item of the character's storage to the area's receiver.
#include "shop/PassActionBase.h"

class PassAction : public PassActionBase {
  public:
    PassAction(::Human* human, ColliderInfo* info) : PassActionBase(human, info) {}

    bool CanMove() override;
    void OnMoveStart() override;
    void OnMoveEnd() override {}
};
