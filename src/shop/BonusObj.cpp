#include "shop/BonusObj.h"

#include <algorithm>

#include "framework/FlagList.h"
#include "persistence/ReleaseSaveData.h"
#include "persistence/UserData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "shop/ActivationFloor.h"
#include "shop/CollisionDetail.h"
#include "shop/FacilityStore.h"

namespace {

Util::FlagList<int32_t> ReleaseFlags() {
    return Util::FlagList<int32_t>([] { return &User::Data::ReleaseIDList; });
}

}  // namespace

void BonusObj::Init() {
    if (ReleaseFlags().Is(ReleaseFlagID)) {
        DestroyPile();
        return;
    }
    Register();
}

void BonusObj::Register() {
    int value = Value;
    Const::LoadReleaseData();
    if (const ReleaseSaveData* saved =
            Const::GetReleaseData(Const::BonusPileFacilityID, Const::BonusPileID)) {
        // Emptied, but the flag did not reach the store: it stays collected.
        if (saved->ItemCount <= 0) {
            Collected();
            return;
        }
        value = std::min(saved->ItemCount, Value);
    }

    _mountain = std::make_unique<MoneyMountain>();
    _mountain->Init(value);

    if (::ActivationFloor* floor = rf.ActivationFloor.get()) {
        auto dtl = _detail = std::make_shared<CollisionDetail>();
        dtl->TreatedItemID = ItemID::Money;
        dtl->ID = ColliderID::Item;
        dtl->TriggerType = TriggerType::Immidiate;
        dtl->Supplier = _mountain.get();
        floor->Init(dtl);
        floor->AddActivate(this);
    }
    _mountain->AddEvent(nullptr, [this](ICarried*) { OnSupply(); });
}

void BonusObj::OnSupply() {
    const int left = std::max(_mountain->Value, 0);
    Const::UpdateReleaseData(Const::BonusPileFacilityID, Const::BonusPileID, 0, left);
    if (left <= 0) Collected();
}

void BonusObj::Collected() {
    // A collector still standing in the area must not reach the pile once it is gone.
    if (_detail) _detail->Supplier = nullptr;
    ReleaseFlags().Set(ReleaseFlagID);
    // The chunk being collected is credited after this call; the whole record goes into the
    // next per-frame write together with it, so the flag and the coins are stored as one.
    Const::RequestUserDataSave();
    DestroyPile();
}

void BonusObj::DestroyPile() {
    platform::GameObject* pile = rf.BonusObj ? rf.BonusObj.get() : gameObject();
    platform::Destroy(pile);
}
