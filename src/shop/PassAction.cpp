#include "shop/PassAction.h"

#include "shop/CollisionDetail.h"
#include "shop/IReceive.h"
#include "shop/StorageBase.h"
#include "sound/AudioManager.h"

bool PassAction::CanMove() {
    if (!_dtl || !Storage || !_dtl->Receiver) return false;
    if (CarryItemID != ItemID::undefined && CarryItemID != _dtl->TreatedItemID) return false;
    return Storage->CanSupply(_dtl->ID) && _dtl->Receiver->CanReceive(Iam);
}

void PassAction::OnMoveStart() {
    CarriedPtr item;
    if (Storage->TrySupplyRequest(item, 1) && item) {
        // The receiver said yes a moment ago; should it still refuse, the item goes back on top
        // rather than vanishing from both hands.
        if (!_dtl->Receiver->TryReceiveRequest(item.get()))
            Storage->TryReceiveRequest(item.get());
        else if (Iam == ColliderID::Player)
            AudioManager::PlaySE(SE::ItemPut);
    }
    if (Storage->Count() == 0) CarryItemID = ItemID::undefined;
}
