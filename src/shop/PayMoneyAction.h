#pragma once
// Pays coins from the balance into the area's receiver (a release floor), one chunk per
// transfer. A chunk is a PayCount-th of what the receiver still takes when paying starts.
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "shop/PassActionBase.h"

class PayMoneyAction : public PassActionBase {
  public:
    PayMoneyAction(::Human* human, ColliderInfo* info);

    bool CanMove() override;
    void OnMoveStart() override;
    void OnMoveEnd() override;

    int UnitValue() const { return _unitValue; }

  private:
    void FixChunk();

    int _unitValue = 0;
    bool _isChunkFixed = false;
    platform::Ref<platform::GameObject> _moveItem;  // the flying money visual
};
