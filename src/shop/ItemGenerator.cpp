/*
 * Keeps a pick-up pile stocked without outside help. Init builds the storage, its events and the
 * generator, then orders a full load. Each supply orders one replacement, which InstantiateFunc
 * builds at the first point and GenerateMove slides to the second. The count is saved after
 * receives and supplies alike.
 */
#include "shop/ItemGenerator.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "play/Game.h"
#include "shop/ActivationFloor.h"
#include "shop/CarryItem.h"
#include "shop/CollisionDetail.h"

using platform::Transform;

ItemGenerator::ItemGenerator() = default;
ItemGenerator::~ItemGenerator() = default;

void ItemGenerator::Init() {
    _storage = std::make_unique<StorageBase>(Capacity);
    _storage->AddEvent([this](ICarried*) { SaveItemCount(_storage->Count()); },
                       [this](ICarried*) {
                           // Taking 3 from a full pile of 12 leaves 9 and orders 3. _generator is
                           // read when the event fires, so it only has to exist before the first
                           // supply.
                           _generator->Generate(1);
                           SaveItemCount(_storage->Count());
                       });

    if (ActivationFloor* floor = _activationFloor.get()) {
        auto dtl = std::make_shared<CollisionDetail>();
        dtl->ID = ColliderID::Generator;
        dtl->TreatedItemID = ItemID;
        dtl->Supplier = _storage.get();
        floor->Init(dtl);
    }

    _generator = std::make_unique<GeneratorBase<CarryItem>>(this, _storage.get(),
                                                            [this] { return InstantiateFunc(); });
    _generator->Generate(Capacity);

    const platform::Vector3 clerkPos = ClerkPosTr ? ClerkPosTr->position() : transform()->position();
    RegisterCarryStart({ItemID, clerkPos, ColliderID::Generator, [] { return true; }});
}

CarryItem* ItemGenerator::InstantiateFunc() {
    if (_generatePoints.size() < 2 || !_generatePoints[0] || !_generatePoints[1]) return nullptr;
    Transform* appear = _generatePoints[0].get();
    platform::GameObject* obj = AssetContainer::Create(_item, appear, "generator product");
    CarryItem* item = obj ? obj->GetComponent<CarryItem>() : nullptr;
    if (!item) {
        // A template without a CarryItem would leave a stray object in the scene, so it is removed
        // before null reports the failure.
        if (obj) platform::Destroy(obj);
        return nullptr;
    }
    item->transform()->SetLocalPosition({});
    item->Init();
    item->transform()->SetPosition(appear->position());
    StartCoroutine(GenerateMove(item));
    return item;
}

// Held by Ref because the item may be destroyed during the slide, hence the second check after the
// wait.
platform::Co ItemGenerator::GenerateMove(platform::Ref<CarryItem> item) {
    if (!item || _generatePoints.size() < 2) co_return;
    co_await MoveAsync(MoveData(item->transform(), _generatePoints[1].get(), {}));
    // Products pile up physically once they have landed.
    if (item) item->SetActiveRigidBody(true);
}
