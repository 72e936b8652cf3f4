/*
 * Sets up a stand whose single storage both takes in stock and hands it to customers. Init()
 * restores the saved eggs, describes the floor, and registers the stand as a customer goal and a
 * carry destination. From then on, storage events drive the rest: each egg in or out refreshes the
 * balloon and saves the count, and an arriving egg is also sent to its slot.
 */
#include "shop/DisplayStand.h"

#include <algorithm>
#include <string>

#include "persistence/AssetContainer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "play/Game.h"
#include "shop/ActivationFloor.h"
#include "shop/CarryItem.h"
#include "shop/CollisionDetail.h"

using platform::Transform;

void DisplayStand::Init() {
    // Runs before the storage events are hooked up, so restored eggs neither fly to their slots
    // nor trigger a save each. The balloon update below then shows the restored count.
    LoadItemCount();

    if (ActivationFloor* floor = _activateFloor.get()) {
        auto dtl = std::make_shared<CollisionDetail>();
        dtl->ID = ColliderID::DisplayStand;
        dtl->TreatedItemID = _itemID;
        dtl->Receiver = &_storage;
        dtl->Supplier = &_storage;
        floor->Init(dtl);
    }

    UpdateBalloon();

    Game* game = Game::Inst();
    game->DestCustomerDic.try_emplace(_itemID, this);  // the first stand of an item wins
    const platform::Vector3 clerkPos = _clerkPosTr ? _clerkPosTr->position() : transform()->position();
    RegisterCarryEnd({_itemID, clerkPos, ColliderID::DisplayStand, [this] { return !_storage.IsFull(); }});

    _storage.AddEvent([this](ICarried* item) { OnReceive(item); },
                      [this](ICarried* item) { OnSupply(item); });
}

Transform* DisplayStand::Slot(int index) const {
    // Has to come before the clamp, whose upper bound would be -1 with no slots.
    if (_displayPosList.empty()) return nullptr;
    // More items than slots share the last one rather than fly nowhere.
    const size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(_displayPosList.size()) - 1));
    return _displayPosList[i].get();
}

void DisplayStand::LoadItemCount() {
    Template tmpl;
    if (!AssetContainer::Inst || !AssetContainer::Inst->Prefab.CarryItemDic.TryGet(_itemID, tmpl) || !tmpl)
        return;
    // The smallest limit wins: 15 saved eggs, 12 free spaces and 10 slots restore 10.
    const int count = std::min({ReleaseData.ItemCount, _storage.MaxCount() - _storage.Count(),
                                static_cast<int>(_displayPosList.size())});
    for (int i = 0; i < count; ++i) {
        Transform* slot = _displayPosList[static_cast<size_t>(i)].get();
        // Stops instead of skipping ahead, so stored eggs stay matched to slots by index.
        if (!slot) return;
        platform::GameObject* obj = tmpl(slot);
        CarryItem* item = obj ? obj->GetComponent<CarryItem>() : nullptr;
        if (!item) {
            if (obj) platform::Destroy(obj);
            return;
        }
        item->transform()->SetPosition(slot->position());
        item->transform()->SetRotation(slot->rotation());
        item->Init();
        _storage.TryReceiveRequest(item);
    }
}

void DisplayStand::OnReceive(ICarried* item) {
    // The count already includes the new egg, so the fifth one goes to slot 4.
    if (item) item->PassMove(Slot(_storage.Count() - 1), {});
    UpdateBalloon();
    SaveItemCount(_storage.Count());
}

void DisplayStand::OnSupply(ICarried*) {
    UpdateBalloon();
    SaveItemCount(_storage.Count());
}

void DisplayStand::UpdateBalloon() {
    ShopObject::UpdateBalloon(std::nullopt,
                              std::to_string(_storage.Count()) + "/" + std::to_string(_storage.MaxCount()));
}

platform::Vector3 DisplayStand::GetCustomerDestPos() {
    if (_CustomerPosList.empty()) return transform()->position();
    // Starting from -1, three places are handed out as 0, 1, 2, 0. The empty check above also
    // keeps the modulo from dividing by zero.
    _getPosCount = (_getPosCount + 1) % static_cast<int>(_CustomerPosList.size());
    Transform* place = _CustomerPosList[static_cast<size_t>(_getPosCount)].get();
    return place ? place->position() : transform()->position();
}
