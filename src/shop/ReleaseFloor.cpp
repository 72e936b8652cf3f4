/*
 * Collects coins for one locked object and opens it when the cost is met. RegisterReleaseObj hides
 * the object and gives the pay-in area a shared detail whose Receiver is this floor's storage.
 * Each receive event copies the amount into the object's release data and refreshes the balloon.
 * Reaching MaxCount leads to Release, which cuts the area off, opens the object and destroys the
 * floor.
 */
#include "shop/ReleaseFloor.h"

#include "telemetry/LogParams.h"
#include "telemetry/YarrowLog.h"

#include <string>

#include "effects/EffectManager.h"
#include "persistence/AssetContainer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "play/Game.h"
#include "shop/ActivationFloor.h"
#include "shop/CollisionDetail.h"
#include "shop/MoneyStorage.h"
#include "shop/ShopReleaseObject.h"
#include "sound/AudioManager.h"

ReleaseFloor::ReleaseFloor() : _storage(std::make_shared<MoneyStorage>()) {}
ReleaseFloor::~ReleaseFloor() = default;

void ReleaseFloor::RegisterReleaseObj(ShopReleaseObject* releaseObj) {
    if (!releaseObj) return;
    // Must be compared before _releaseObj is overwritten; it decides below whether the paid amount
    // is reloaded.
    const bool same = _releaseObj.get() == releaseObj;
    _releaseObj = releaseObj;
    releaseObj->gameObject()->SetActive(false);

    // The same detail on every registration, so a payment in progress goes on.
    if (!_detail) {
        _detail = std::make_shared<CollisionDetail>();
        _detail->TreatedItemID = ItemID::Money;
        _detail->ID = ColliderID::ReleaseFloor;
        _detail->TriggerType = TriggerType::Immidiate;
        _detail->Receiver = _storage.get();
    }
    if (rf.ActivationFloor) rf.ActivationFloor->Init(_detail);

    _storage->SetMaxCount(releaseObj->ReleaseData.Cost);
    // Loaded on the first registration or for a different object; otherwise the amount already in
    // the storage stands. This has to come before _isSubscribed is set, or the first load would be
    // missed when the object is unchanged.
    if (!same || !_isSubscribed) _storage->Value = releaseObj->ReleaseData.Paid;
    if (!_isSubscribed) {
        _isSubscribed = true;
        platform::Ref<ReleaseFloor> self(this);
        _storage->AddEvent(
            [self](ICarried* item) {
                if (self) self->OnReceive(item);
            },
            [self](ICarried* item) {
                if (self) self->OnSupply(item);
            });
    }
    UpdateCapacity();
}

void ReleaseFloor::UpdateCapacity() {
    UpdateBalloon(std::nullopt, std::to_string(_storage->Value) + "/" + std::to_string(_storage->MaxCount()));
}

void ReleaseFloor::OnReceive(ICarried*) {
    ShopReleaseObject* obj = _releaseObj.get();
    if (!obj || _isReleased) return;
    obj->ReleaseData.Paid = _storage->Value;
    obj->UpdateFacilityData();
    UpdateCapacity();
    // With a cost of 100 and 90 paid, receiving 10 shows 100/100 and releases; Paid is already
    // updated by then.
    if (_storage->Value >= _storage->MaxCount()) Release();
}

void ReleaseFloor::Release() {
    ShopReleaseObject* obj = _releaseObj.get();
    if (!obj || _isReleased) return;
    // Set before the steps below run other code, so a nested receive event or Release call returns
    // early.
    _isReleased = true;
    // Nothing more may be paid in: the avatar's running payment reads the emptied detail and ends.
    DetachArea();

    const ShopReleaseData& d = obj->ReleaseData;
    YarrowLog::Send(LogKey::Event_ReleaseFacility,
                    LogParams::ReleaseFacility(ToString(d.FacilityID), d.ID, obj->gameObject()->name), "");

    obj->gameObject()->SetActive(true);
    obj->Init();
    AudioManager::PlaySE(SE::Unlock);
    // A listener may destroy the object, so the effect below checks this handle instead of relying
    // on obj.
    platform::Ref<ShopReleaseObject> keep(obj);
    Game::Inst()->OnReleaseShopObject.Invoke(obj);

    if (AssetContainer::Inst && AssetContainer::Inst->Effect.ReleaseShopObj && keep) {
        platform::Transform* stage = EffectManager::Inst ? EffectManager::Inst->EffectStage.get() : nullptr;
        if (platform::GameObject* fx = AssetContainer::Inst->Effect.ReleaseShopObj(stage)) {
            fx->transform()->SetPosition(keep->transform()->position());
            platform::Destroy(fx, 2.0f);
        }
    }
    // A listener may also have destroyed the floor already.
    if (!gameObject()->IsDestroyed()) platform::Destroy(gameObject());
}

ShopReleaseObject* ReleaseFloor::ReleaseObj() const { return _releaseObj.get(); }

void ReleaseFloor::OnDestroy() { DetachArea(); }

void ReleaseFloor::DetachArea() {
    if (!_detail) return;
    // Running actions share this detail, so emptying it reaches them where dropping our own
    // pointer would not: their CanMove finds no Receiver and returns false. It also keeps the raw
    // pointer from outliving _storage. After Release, OnDestroy repeats this with no further
    // effect.
    _detail->Receiver = nullptr;
    _detail->Supplier = nullptr;
}
