/*
 * Gives tests a contact world to move characters through: the fixture hands the engine its own
 * physics world and builds characters and trigger areas out of components. A test usually
 * describes an area with Detail, places it with MakeArea, puts a human near it and steps frames
 * until a condition holds. Coin and Game state are global, so the constructor resets them to keep
 * one test's leftovers out of the next.
 */
#pragma once
// A headless shop floor with a contact world: characters with a kinematic body and a collider,
// areas as trigger boxes with a ColliderInfo, and plain items with no scene object.
#include <memory>
#include <vector>

#include "effects/EffectManager.h"
#include "platform/Collider.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "play/Const.h"
#include "play/Game.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/Human.h"
#include "shop/PlayerStorage.h"
#include "shop/StorageBase.h"
#include "support/HeadlessWorld.h"

namespace shop_test {

struct PlainItem : ICarried {
    void Init() override {}
    void SetActiveRigidBody(bool) override {}
    void RollMove(platform::Transform*, platform::Vector3) override {}
    void PassMove(platform::Transform*, platform::Vector3) override {}
    platform::GameObject* gameObject() const override { return nullptr; }
    platform::Transform* transform() const override { return nullptr; }
};

class HumanFixture : public testing_support::HeadlessWorld {
  protected:
    HumanFixture() {
        engine.SetPhysics(&world);
        Game::Reset();
        Const::Coin.Value = 0;
        Make("effects")->AddComponent<EffectManager>();
    }
    // The scene objects go first, while the physics world is still alive and installed. The engine
    // must then let go of the world, because this member is destroyed before the base class is.
    ~HumanFixture() override {
        engine.DestroyAll();
        engine.SetPhysics(nullptr);
        Const::Coin.Value = 0;
    }

    Human* MakeHuman(ColliderID who, platform::Vector3 at, int capacity = 3) {
        platform::GameObject* o = Make("human");
        o->transform()->SetPosition(at);
        o->AddComponent<platform::SphereCollider>()->radius = 0.3f;
        o->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
        Human* h = o->AddComponent<Human>();
        h->Init();
        h->SetStorage(std::make_shared<PlayerStorage>(capacity));
        h->Iam = who;
        return h;
    }

    // The area shares ownership of the detail, but the detail's receiver and supplier are raw
    // pointers, so the storages behind them must outlive every contact with the area.
    ColliderInfo* MakeArea(std::shared_ptr<CollisionDetail> dtl, platform::Vector3 at,
                           platform::Vector3 size = {2, 1, 2}) {
        platform::GameObject* o = Make("area");
        o->transform()->SetPosition(at);
        auto* box = o->AddComponent<platform::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        ColliderInfo* info = o->AddComponent<ColliderInfo>();
        info->Detail = std::move(dtl);
        return info;
    }

    static std::shared_ptr<CollisionDetail> Detail(ColliderID id, TriggerType trigger, ItemID item,
                                                   IReceive* receiver, ISupply* supplier) {
        auto d = std::make_shared<CollisionDetail>();
        d->ID = id;
        d->TriggerType = trigger;
        d->TreatedItemID = item;
        d->Receiver = receiver;
        d->Supplier = supplier;
        return d;
    }

    // The storage gets a raw pointer and the fixture keeps ownership. When the vector grows only
    // the unique_ptrs move, so pointers already handed out stay valid. Refusals are ignored: items
    // beyond the storage's limit are kept here but not stored.
    void Fill(StorageBase& s, int n) {
        for (int i = 0; i < n; ++i) {
            items.push_back(std::make_unique<PlainItem>());
            s.TryReceiveRequest(items.back().get());
        }
    }

    double Now() const { return platform::Time::timeAsDouble(); }

    // Steps frame by frame until pred holds or the time runs out; true when it held.
    template <typename Pred>
    bool StepUntil(Pred pred, float maxSeconds) {
        // The added one makes up for the truncating cast: a limit worth 2.5 frames gives 2 + 1 = 3
        // steps.
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame) + 1; ++i) {
            if (pred()) return true;
            StepFrames(1);
        }
        return pred();
    }

    platform::PhysicsWorld world;
    std::vector<std::unique_ptr<PlainItem>> items;
};

}  // namespace shop_test
