/*
 * Turns received items into products through two storages. An item landing in the intake storage
 * starts a Convert run, which moves it to the swallowing point, removes and destroys it, and then
 * orders one product from the generator. The generator makes that product through InstantiateFunc
 * and puts it into the supply storage after its wait, which saves the new count. Init reads
 * ReleaseData and the item kinds, so they must be set before it runs.
 */
#include "shop/ItemConverter.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "play/Game.h"
#include "shop/ActivationFloor.h"
#include "shop/CarryItem.h"
#include "shop/CollisionDetail.h"
#include "shop/ConvertPlayer.h"
#include "shop/FacilityMap.h"
#include "sound/AudioManager.h"

using platform::Transform;
using platform::Vector3;

namespace {

// Callers rely on fixed positions: in ImportTrList 0 is the first stop and 1 the swallowing point,
// in ExportTrList 0 is where a product appears and 1 the pile. A list that is too short gives
// null.
Transform* At(const std::vector<platform::Ref<Transform>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

bool ItemConverter::IntakeStorage::Remove(ICarried* item) {
    if (_carriedStack.empty()) return false;
    // Searched from the top down. An item not found, such as the null left by one freed during its
    // conversion, takes the top entry instead, so the count still drops by one.
    auto it = std::find(_carriedStack.rbegin(), _carriedStack.rend(), item);
    ICarried* removed = it != _carriedStack.rend() ? *it : _carriedStack.back();
    // next(it).base() is the forward iterator to the same element: in [A, B, C] with B found,
    // it.base() points at C and next(it).base() at B.
    _carriedStack.erase(it != _carriedStack.rend() ? std::next(it).base() : std::prev(_carriedStack.end()));
    _onSupply.Invoke(removed);
    return true;
}

ItemConverter::ItemConverter() = default;
ItemConverter::~ItemConverter() = default;

StorageBase& ItemConverter::ReceiveStorage() { return _rcvStorage; }

void ItemConverter::Init() {
    const ColliderID identity = FacilityFloorID(ReleaseData.FacilityID);

    if (ActivationFloor* floor = _inrf.ImportFloor.get()) {
        auto dtl = std::make_shared<CollisionDetail>();
        dtl->ID = identity;
        dtl->TreatedItemID = ImportItemID;
        dtl->Receiver = &_rcvStorage;
        floor->Init(dtl);
    }
    if (ActivationFloor* floor = _outrf.ExportFloor.get()) {
        auto dtl = std::make_shared<CollisionDetail>();
        dtl->ID = identity;
        dtl->TreatedItemID = ExportItemID;
        dtl->Supplier = &_splyStorage;
        floor->Init(dtl);
    }

    // Restoring comes before the save events are added below; otherwise each restored item would
    // save a partial count, 1 after the first of 3.
    LoadItemCount();

    _rcvStorage.AddEvent(
        [this](ICarried* item) {
            auto* carry = dynamic_cast<CarryItem*>(item);
            if (!carry) return;
            StartCoroutine(Convert(carry));
            if (ConvertPlayer* animal = _convertPlayer.get()) animal->Add();
        },
        nullptr);
    // Saved on arrival too: a conversion saves before its egg lands, and an egg that landed
    // after the last save would be lost with the next restart.
    _splyStorage.AddEvent([this](ICarried*) { SaveItemCount(_splyStorage.Count()); },
                          [this](ICarried*) { SaveItemCount(_splyStorage.Count()); });

    _generator =
        std::make_unique<GeneratorBase<CarryItem>>(this, &_splyStorage, [this] { return InstantiateFunc(); });

    const Vector3 here = transform()->position();
    // The positions are fixed here, but the conditions are functions, so the counts are read when
    // asked.
    RegisterCarryStart({ExportItemID, _outrf.ClerkPosTr ? _outrf.ClerkPosTr->position() : here, identity,
                        [this] { return _splyStorage.Count() > 0; }});
    RegisterCarryEnd({ImportItemID, _inrf.ClerkPosTr ? _inrf.ClerkPosTr->position() : here, identity,
                      [this] { return _rcvStorage.MaxCount() - _rcvStorage.Count() > 0; }});
}

void ItemConverter::LoadItemCount() {
    Template tmpl;
    if (!AssetContainer::Inst || !AssetContainer::Inst->Prefab.CarryItemDic.TryGet(ExportItemID, tmpl) ||
        !tmpl)
        return;
    Transform* pile = At(_outrf.ExportTrList, 1);
    if (!pile) return;
    // A stored count beyond the pile's room would only make items the pile refuses.
    const int count = std::min(ReleaseData.ItemCount, _splyStorage.MaxCount() - _splyStorage.Count());
    // With 8 saved and room for 6 this makes 6; zero or less makes none.
    for (int i = 0; i < count; ++i) {
        platform::GameObject* obj = tmpl(pile);
        CarryItem* item = obj ? obj->GetComponent<CarryItem>() : nullptr;
        if (!item) {
            if (obj) platform::Destroy(obj);
            return;
        }
        item->transform()->SetLocalPosition({0, static_cast<float>(i), 0});
        item->Init();
        item->SetActiveRigidBody(true);
        _splyStorage.TryReceiveRequest(item);
    }
}

platform::Co ItemConverter::Convert(platform::Ref<CarryItem> receivedItem) {
    if (!receivedItem) co_return;
    receivedItem->PassMove(At(_inrf.ImportTrList, 0), {});
    co_await platform::Wait(ActionInterval());
    if (receivedItem) {
        Transform* swallow = At(_inrf.ImportTrList, 1);
        const Vector3 end = swallow ? swallow->position() : receivedItem->transform()->position();
        co_await MoveAsync(MoveData(receivedItem->transform(), end));
    }
    // Until here the item takes up intake room. It leaves the stack before it is destroyed, so the
    // storage keeps no pointer to it.
    _rcvStorage.Remove(receivedItem.get());
    if (receivedItem) platform::Destroy(receivedItem->gameObject());
    if (_generator) _generator->Generate(1);
    SaveItemCount(_splyStorage.Count());
}

// On null the generator still counts the product as made and stores nothing.
CarryItem* ItemConverter::InstantiateFunc() {
    Transform* appear = At(_outrf.ExportTrList, 0);
    if (!appear) return nullptr;
    platform::GameObject* obj = AssetContainer::Create(_outrf.Item, appear, "converter product");
    CarryItem* item = obj ? obj->GetComponent<CarryItem>() : nullptr;
    if (!item) {
        if (obj) platform::Destroy(obj);
        return nullptr;
    }
    item->Init();
    item->transform()->SetLocalPosition({});
    AudioManager::PlaySE(SE::EggLaid);
    StartCoroutine(GenMove(item));
    return item;
}

// Runs beside the generator's own wait for the same item, and checks the item again after waiting
// because the scene may have freed it.
platform::Co ItemConverter::GenMove(platform::Ref<CarryItem> item) {
    if (!item) co_return;
    item->RollMove(At(_outrf.ExportTrList, 1), {});
    co_await platform::Wait(ActionInterval());
    if (item) item->SetActiveRigidBody(true);
}
