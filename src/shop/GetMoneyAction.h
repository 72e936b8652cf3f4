#pragma once
// Collects money from the area's supplier (the register's cash stack, the bonus pile) into the
// balance, one chunk per transfer; a chunk is a PayCount-th of the pile when collecting starts.
// Emptying the pile shows the collected total as a fly text.
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "shop/PassActionBase.h"

class GetMoneyAction : public PassActionBase {
  public:
    GetMoneyAction(::Human* human, ColliderInfo* info);

    bool CanMove() override;
    void OnMoveStart() override;
    void OnMoveEnd() override;

    int UnitValue() const { return _unitValue; }
    int TotalValue() const { return _totalValue; }

  private:
    void FixChunk();

    int _unitValue = 0;
    int _totalValue = 0;
    bool _isChunkFixed = false;
    platform::Ref<platform::GameObject> _moveItem;  // the flying money visual
};
