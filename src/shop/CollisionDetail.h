#pragma once
// What a contact area is: who owns it, what it deals in, and which storages take or give there.
// Made by the facility that owns the area and shared by the area and the characters in it.
#include <cstdint>
#include <memory>

#include "persistence/ItemID.h"
#include "platform/Ref.h"
#include "play/ColliderID.h"
#include "shop/ActivationFloor.h"
#include "shop/TriggerType.h"

class IReceive;
class ISupply;

enum class ColliderType : int32_t {
    undefined = 0,
};

struct CollisionDetail {
    ColliderType Type = ColliderType::undefined;
    ColliderID ID = ColliderID::undefined;
    ::TriggerType TriggerType = ::TriggerType::undefined;
    ItemID TreatedItemID = ItemID::undefined;
    IReceive* Receiver = nullptr;  // owned by the facility; it outlives its areas
    ISupply* Supplier = nullptr;
    // Set by ActivationFloor::Init; reads as empty once the floor is gone.
    platform::Ref<ActivationFloor> activationFloor;
};

using CollisionDetailPtr = std::shared_ptr<CollisionDetail>;
