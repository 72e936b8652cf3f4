#pragma once
// A small shop for tests of customers, the register and clerks: walking characters with bodies,
// contact areas, a register laid out along +z, and display stands reduced to a stocked area and
// the place customers walk to. There is no walkable grid, so agents walk in straight lines.
#include <memory>
#include <vector>

#include "framework/SingleCoroutineManager.h"
#include "persistence/AssetContainer.h"
#include "persistence/JsonSaveData.h"
#include "persistence/ParameterContainer.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/NavAgent.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "play/Game.h"
#include "shop/ActivationFloor.h"
#include "shop/CarryItem.h"
#include "shop/CashRegister.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/Customer.h"
#include "shop/CustomerStorage.h"
#include "shop/DisplayStandStrage.h"
#include "shop/FacilityStore.h"
#include "shop/Human.h"
#include "shop/IDestCustomer.h"
#include "support/HeadlessWorld.h"

namespace shop_people {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

// What a customer needs of a display stand: where to stand, and a stocked area there.
struct FakeStand : IDestCustomer {
    Vector3 DestPos{};
    DisplayStandStrage Storage;
    platform::Ref<ColliderInfo> Area;
    Vector3 GetCustomerDestPos() override { return DestPos; }
};

class ShopPeopleWorld : public testing_support::HeadlessWorld {
  protected:
    ShopPeopleWorld() {
        engine.SetPhysics(&physics);
        Game::Reset();
        Const::ResetReleaseData();
        JsonSaveData::Data = JsonSaveData{};
        params.GameSetting.PriceData = {{ItemID::EggGrean, 5}, {ItemID::EggRed, 8}};
        ParameterContainer::Inst = &params;
        assets.Prefab.Money = [](Transform* parent) { return GameObject::Create("Money", parent); };
        assets.Sprite.IconDic = {{ItemID::EggGrean, "icon_egg_green"}, {ItemID::EggRed, "icon_egg_red"}};
        AssetContainer::Inst = &assets;
    }
    ~ShopPeopleWorld() override {
        engine.DestroyAll();
        engine.SetPhysics(nullptr);
        AssetContainer::Inst = nullptr;
        ParameterContainer::Inst = nullptr;
        Game::Reset();
        Const::ResetReleaseData();
        JsonSaveData::Data = JsonSaveData{};
    }

    GameObject* Node(const char* name, Vector3 pos, Transform* parent = nullptr) {
        GameObject* go = Make(name, parent);
        go->transform()->SetPosition(pos);
        return go;
    }

    // A walking character: kinematic body, a small volume, an agent and a pile point.
    Human* MakeHuman(const char* name, Vector3 pos) {
        GameObject* go = Node(name, pos);
        go->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<platform::SphereCollider>()->radius = 0.3f;
        auto* agent = go->AddComponent<platform::NavAgent>();
        auto* human = go->AddComponent<Human>();
        human->Agent = agent;
        human->_stackPosTr = Node("Stack", pos + Vector3{0, 1, 0}, go->transform())->transform();
        return human;
    }

    ColliderInfo* MakeArea(const char* name, Vector3 pos, std::shared_ptr<CollisionDetail> dtl,
                           Vector3 size = {1.5f, 1, 1.5f}) {
        GameObject* go = Node(name, pos);
        auto* box = go->AddComponent<platform::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        auto* info = go->AddComponent<ColliderInfo>();
        info->Detail = std::move(dtl);
        return info;
    }

    ActivationFloor* MakeFloor(const char* name, Vector3 pos, Transform* parent) {
        ColliderInfo* info = MakeArea(name, pos, nullptr, {1, 1, 1});
        info->transform()->SetParent(parent, true);
        auto* floor = info->gameObject()->AddComponent<ActivationFloor>();
        floor->colliderInfo = info;
        return floor;
    }

    CarryItem* MakeItem(ItemID id, Vector3 pos) {
        GameObject* go = Node(ToString(id), pos);
        auto* item = go->AddComponent<CarryItem>();
        item->ItemID = id;
        item->Init();
        return item;
    }

    // Register at the origin: operator spot and clerk place at (0,0,-2), cash stack at (3,0,-2),
    // queue head at (0,0,2) running toward the approach point (0,0,5).
    CashRegister* MakeRegister(int savedCash = 0, bool init = true) {
        GameObject* go = Node("CashRegister", {0, 0, 0});
        auto* reg = go->AddComponent<CashRegister>();
        reg->ReleaseData.FacilityID = FacilityID::CashRegister;
        reg->ReleaseData.ItemCount = savedCash;
        Transform* root = go->transform();
        reg->_rf._activationFloor = MakeFloor("OperatorSpot", {0, 0, -2}, root);
        reg->_rf._cashActivationFloor = MakeFloor("CashFloor", {3, 0, -2}, root);
        reg->_rf.BoxPt = Node("BoxPt", {0, 1, 0}, root)->transform();
        reg->_rf.AccountingPoint = Node("AccountingPoint", {0, 0, 2}, root)->transform();
        reg->_rf.DirTr = Node("DirTr", {0, 0, 5}, root)->transform();
        reg->_rf.CashPointTr = Node("CashPointTr", {3, 0.5f, -2}, root)->transform();
        reg->_rf.ClerkDestTr = Node("ClerkDestTr", {0, 0, -2}, root)->transform();
        reg->_rf.SealedBox = [](Transform* parent) {
            GameObject* box = GameObject::Create("SealedBox", parent);
            auto* item = box->AddComponent<CarryItem>();
            item->ItemID = ItemID::SealedBox;
            item->rf.Anim = box->AddComponent<platform::Animator>();
            return box;
        };
        if (init) reg->Init();
        return reg;
    }

    // A customer already past the stand: its basket holds `count` eggs and its own routine is
    // off, so only the register moves it.
    Customer* MakeWaitingCustomer(ItemID item, int count, Vector3 pos = {0, 0, 4}) {
        Human* human = MakeHuman("Customer", pos);
        auto* cus = human->gameObject()->AddComponent<Customer>();
        cus->SetEnabled(false);
        cus->rf.Human = human;
        cus->BuyItemID = item;
        cus->BuyItemCount = count;
        human->Init();
        human->Iam = ColliderID::Customer;
        auto basket = std::make_shared<CustomerStorage>(count);
        for (int i = 0; i < count; ++i) {
            CarryItem* egg = MakeItem(item, pos);
            egg->transform()->SetParent(human->_stackPosTr.get(), true);
            basket->TryReceiveRequest(egg);
        }
        human->SetStorage(basket);
        return cus;
    }

    // A stand of `stock` eggs; its area is where customers walk to.
    FakeStand& OpenStand(ItemID item, Vector3 pos, int stock) {
        auto stand = std::make_unique<FakeStand>();
        auto dtl = std::make_shared<CollisionDetail>();
        dtl->ID = ColliderID::DisplayStand;
        dtl->TreatedItemID = item;
        dtl->Receiver = &stand->Storage;
        dtl->Supplier = &stand->Storage;
        stand->Area = MakeArea("Stand", pos, dtl);
        stand->DestPos = pos;
        Stock(*stand, stock);
        Game::Inst()->DestCustomerDic[item] = stand.get();
        stands.push_back(std::move(stand));
        return *stands.back();
    }

    void Stock(FakeStand& stand, int count) {
        ItemID item = stand.Area->Detail->TreatedItemID;
        for (int i = 0; i < count; ++i) stand.Storage.TryReceiveRequest(MakeItem(item, stand.DestPos));
    }

    platform::PhysicsWorld physics;
    ParameterContainer params;
    AssetContainer assets;
    std::vector<std::unique_ptr<FakeStand>> stands;
};

}  // namespace shop_people
