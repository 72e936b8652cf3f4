/*
 * Moves one item from the area's supplier into the character's storage in two steps. The start
 * takes it from the supplier and sends it flying, the end stores it, and in between _moveItem
 * holds the handle.
 */
#include "shop/GetObjAction.h"

#include "shop/CollisionDetail.h"
#include "shop/ISupply.h"
#include "shop/StorageBase.h"
#include "sound/AudioManager.h"

bool GetObjAction::CanMove() {
    if (!_dtl || !Storage || !_dtl->Supplier) return false;
    if (CarryItemID != ItemID::undefined && CarryItemID != _dtl->TreatedItemID) return false;
    return _dtl->Supplier->CanSupply(Iam) && Storage->CanReceive(_dtl->ID);
}

void GetObjAction::OnMoveStart() {
    _moveItem.reset();
    _moveObj.Reset();
    _hasObj = false;
    if (!_dtl->Supplier->TrySupplyRequest(_moveItem, 1) || !_moveItem) {
        _moveItem.reset();
        return;
    }
    _moveObj = _moveItem->gameObject();
    _hasObj = static_cast<bool>(_moveObj);
    // Each carried item sits one unit above the one below it.
    _moveItem->PassMove(_stackPosTr.get(), {0, static_cast<float>(Storage->Count()), 0});
}

void GetObjAction::OnMoveEnd() {
    CarriedPtr item = std::move(_moveItem);
    _moveItem.reset();
    if (!item) return;
    // An item that had a scene object is stored only while that object still exists, since its
    // handle does not keep it alive.
    if ((!_hasObj || _moveObj) && Storage->TryReceiveRequest(item.get()) && Iam == ColliderID::Player)
        AudioManager::PlaySE(SE::ItemGet);
    _moveObj.Reset();
    _hasObj = false;
}
