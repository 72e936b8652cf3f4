/*
 * Works out whether an unlockable is hidden, for sale or open by comparing what has been paid with
 * its cost. ReleaseCheck copies the saved record in first and then lets ReleaseViewInit apply the
 * result to the scene; once released, an object skips both. Changed amounts go into ReleaseData
 * first, and the whole record is then handed to the facility store.
 */
#include "shop/ShopReleaseObject.h"

#include "persistence/AssetContainer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "play/Game.h"
#include "shop/FacilityStore.h"
#include "shop/ReleaseFloor.h"

bool ShopReleaseObject::ReleaseCheck(bool CanRelease) {
    if (_isReleased) return true;
    LoadReleaseData();
    return ReleaseViewInit(CanRelease);
}

bool ShopReleaseObject::ReleaseViewInit(bool CanRelease) {
    const int paid = ReleaseData.Paid;
    const int cost = ReleaseData.Cost;
    platform::GameObject* go = gameObject();
    // Read before SetActive changes it: Init below must run only when this call is what shows the
    // object.
    const bool wasShown = go->activeSelf();

    if (!CanRelease) {
        go->SetActive(false);
    } else if (paid < cost) {
        if (!ReleaseData.ReleaseFloor) {
            platform::Transform* floorParent = ReleaseData.ReleaseFloorParent.get();
            if (!floorParent) floorParent = transform()->parent();
            const Template* tmpl =
                AssetContainer::Inst ? &AssetContainer::Inst->Prefab.ReleaseFloor : nullptr;
            platform::GameObject* floorObj =
                tmpl ? AssetContainer::Create(*tmpl, floorParent, "ReleaseFloor") : nullptr;
            if (floorObj) {
                // As a sibling rather than a child, the floor does not depend on this object being
                // active.
                floorObj->transform()->SetParent(transform()->parent(), true);
                ReleaseData.ReleaseFloor = floorObj->GetComponent<ReleaseFloor>();
            }
        }
        if (ReleaseFloor* floor = ReleaseData.ReleaseFloor.get()) floor->RegisterReleaseObj(this);
    } else {
        if (ReleaseFloor* floor = ReleaseData.ReleaseFloor.get()) platform::Destroy(floor->gameObject());
        ReleaseData.ReleaseFloor.Reset();
        if (!wasShown) {
            go->SetActive(true);
            Init();
        }
    }

    // With a cost of 100, 99 paid is still locked and 100 opens; a cost of 0 opens at the first
    // permitted check.
    _isReleased = CanRelease && paid >= cost;
    return _isReleased;
}

void ShopReleaseObject::LoadReleaseData() {
    if (_isDataLoaded) return;
    const ReleaseSaveData* saved = Const::GetReleaseData(ReleaseData.FacilityID, ReleaseData.ID);
    if (!saved) return;  // looked up again at the next check
    ReleaseData.Paid = saved->Paid;
    ReleaseData.ItemCount = saved->ItemCount;
    _isDataLoaded = true;
}

void ShopReleaseObject::UpdateFacilityData() { Const::UpdateReleaseData(ReleaseData); }

// The amount is the new total, not an addition. The view is not touched here; it follows at the
// next release check.
void ShopReleaseObject::SavePaid(int amount) {
    ReleaseData.Paid = amount;
    UpdateFacilityData();
}

void ShopReleaseObject::SaveItemCount(int amount) {
    ReleaseData.ItemCount = amount;
    UpdateFacilityData();
}

// The stage order replaces whatever Order the caller had set.
void ShopReleaseObject::RegisterCarryStart(CarryTaskRegisterData data) {
    data.Order = StageOrder;
    Game::Inst()->RegisterCarryStartData(std::move(data));
}

void ShopReleaseObject::RegisterCarryEnd(CarryTaskRegisterData data) {
    data.Order = StageOrder;
    Game::Inst()->RegisterCarryEndData(std::move(data));
}
