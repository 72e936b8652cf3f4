#pragma once
// The scene object behind every meat, egg and sealed box. Its moves run one after another
// through its own queue, and it hangs under a neutral stage node while it flies, so that the
// node it flies to can move (or turn) without dragging it along mid-flight.
#include <memory>
#include <string_view>

#include "persistence/ItemID.h"
#include "platform/Ref.h"
#include "shop/ICarried.h"
#include "shop/ShopObject.h"

namespace platform {
class Animator;
class Rigidbody;
}  // namespace platform

namespace Util {
class FuncAnimatorManager;
}

class CarryItem : public ShopObject, public ICarried {
  public:
    struct References {
        platform::Ref<platform::Animator> Anim;      // optional
        platform::Ref<platform::Transform> RotRoot;  // the model node tilted during rolls
        platform::Ref<platform::Rigidbody> Body;
    };

    CarryItem();
    ~CarryItem() override;

    // Scene tunables, set by the item's template.
    ::ItemID ItemID = ::ItemID::undefined;
    References rf;

    // Takes the world effect stage and makes the move queue. Moves made before it run it first.
    void Init() override;
    // Simulated when isActive, kinematic otherwise; going kinematic also stops the running move.
    void SetActiveRigidBody(bool isActive) override;
    // A hand-over hop onto parent (followed live) plus the world offset, turning to its rotation.
    void PassMove(platform::Transform* parent, platform::Vector3 wOffset) override;
    // A tumbling slide onto parent plus the world offset.
    void RollMove(platform::Transform* parent, platform::Vector3 wOffset) override;
    // Stops the running step (steps still queued from earlier moves run first), then queues:
    // body kinematic, the move, re-parent under parent keeping the world placement.
    void QueueMove(platform::Transform* parent, MoveData data);
    void PlayAnim(std::string_view name);

    platform::GameObject* gameObject() const override { return Component::gameObject(); }
    platform::Transform* transform() const override { return Component::transform(); }

    // Where the item hangs while it flies; empty means the scene root level.
    platform::Transform* MoveStage() const { return _moveStage.get(); }
    bool IsMoving() const;

  private:
    void EnsureInit();
    MoveData HandOverData(platform::Transform* parent, platform::Vector3 wOffset);

    std::unique_ptr<Util::FuncAnimatorManager> _animMgr;
    platform::Ref<platform::Transform> _moveStage;
};
