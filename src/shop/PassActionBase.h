#pragma once
// The common part of the four hand-over actions: a snapshot of the character and of the area,
// taken when the action is made, and the two times of one transfer.
#include <functional>
#include <memory>

#include "persistence/GameSettings.h"
#include "persistence/ItemID.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "play/ColliderID.h"
#include "shop/IPassAction.h"
#include "shop/ShopObject.h"

namespace platform {
class GameObject;
}

class ColliderInfo;
class Human;
class StorageBase;
struct CollisionDetail;

class PassActionBase : public IPassAction {
  public:
    // Both times are GameSettings::ActionInterval unless given.
    PassActionBase(::Human* human, ColliderInfo* info);
    PassActionBase(::Human* human, ColliderInfo* info, float moveTime);
    PassActionBase(::Human* human, ColliderInfo* info, float moveTime, float actionTime);

    ::TriggerType TriggerType() const override;
    float MoveTime() const override { return _moveTime; }
    float ActionTime() const override { return _actionTime; }

    // The loaded tuning values, or the defaults when none are loaded.
    static const GameSettings& gs();

    platform::Ref<::Human> Human;
    std::shared_ptr<CollisionDetail> _dtl;
    platform::Ref<ColliderInfo> _info;
    ColliderID Iam = ColliderID::undefined;
    ItemID CarryItemID = ItemID::undefined;
    std::shared_ptr<StorageBase> Storage;
    platform::Ref<platform::Transform> _stackPosTr;
    platform::Ref<platform::Transform> _moneyPosTr;
    // Plays a flight on the character, so that it stops with the character.
    std::function<void(ShopObject::MoveData)> Move;

  protected:
    void Construct(::Human* human, ColliderInfo* info);
    // Where the area is, for money flights; the character's own place when the area is gone.
    platform::Vector3 AreaPos() const;
    platform::Vector3 MoneyPos() const;
    // The money visual under the world effect layer; null when no template is registered.
    platform::GameObject* SpawnMoney(platform::Vector3 worldPos) const;
    void FlyMoney(platform::GameObject* money, ShopObject::MoveData data) const;

    float _moveTime = 0;
    float _actionTime = 0;
};
