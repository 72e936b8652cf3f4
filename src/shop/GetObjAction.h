#pragma once
// Takes one item from the area's supplier; it flies onto the character's pile and counts as
// carried once it has landed.
#include "platform/GameObject.h"
#include "shop/ICarried.h"
#include "shop/PassActionBase.h"

class GetObjAction : public PassActionBase {
  public:
    GetObjAction(::Human* human, ColliderInfo* info) : PassActionBase(human, info) {}

    bool CanMove() override;
    void OnMoveStart() override;
    void OnMoveEnd() override;

  private:
    CarriedPtr _moveItem;
    // The item's scene object: a borrowed item must not be pushed once the scene has freed it.
    platform::Ref<platform::GameObject> _moveObj;
    bool _hasObj = false;
};
