#include "shop/CarryItem.h"

#include "effects/EffectManager.h"
#include "framework/FuncAnimatorManager.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"

using platform::Transform;
using platform::Vector3;

CarryItem::CarryItem() = default;
// Defined here because deleting the queue needs its full type, which the header only declares.
CarryItem::~CarryItem() = default;

void CarryItem::Init() {
    EffectManager* effects = EffectManager::Inst;
    _moveStage = effects && effects->IsAlive() ? effects->EffectStage.get() : nullptr;
    // A repeated Init looks up the stage again but keeps the queue and its pending steps.
    if (!_animMgr) _animMgr = std::make_unique<Util::FuncAnimatorManager>(this);
}

void CarryItem::EnsureInit() {
    // An item made outside the stage build may fly before anyone called Init.
    if (!_animMgr) CarryItem::Init();
}

void CarryItem::SetActiveRigidBody(bool isActive) {
    if (platform::Rigidbody* body = rf.Body.get()) body->SetIsKinematic(!isActive);
    if (!isActive && _animMgr) _animMgr->Stop();
}

ShopObject::MoveData CarryItem::HandOverData(Transform* parent, Vector3 wOffset) {
    return MoveData(transform(), parent, wOffset).SetDuration(ActionInterval());
}

void CarryItem::PassMove(Transform* parent, Vector3 wOffset) {
    EnsureInit();
    // Keeps the world placement, so the item does not jump when it leaves its old holder.
    transform()->SetParent(_moveStage.get(), true);
    QueueMove(parent, HandOverData(parent, wOffset).AddJump(1).SetEndRot().ModModelRot(rf.RotRoot.get()));
}

void CarryItem::RollMove(Transform* parent, Vector3 wOffset) {
    EnsureInit();
    transform()->SetParent(_moveStage.get(), true);
    QueueMove(parent, HandOverData(parent, wOffset).SetRoll(rf.RotRoot.get()));
}

void CarryItem::QueueMove(Transform* parent, MoveData data) {
    EnsureInit();
    _animMgr->Stop();
    platform::Ref<CarryItem> self(this);
    // Directly on the body: SetActiveRigidBody(false) would stop this very queue.
    _animMgr->Call([self] {
        if (self && self->rf.Body) self->rf.Body->SetIsKinematic(true);
    });
    _animMgr->Queue(MoveAsync(std::move(data)));
    // Two handles and nothing more, so the step is held without the heap: an empty handle that
    // never named anything (not one whose object went) means the stage's root.
    platform::Ref<Transform> target(parent);
    _animMgr->Queue(0, [self, target](float) {
        if (!self) return;
        const bool toRoot = target == platform::Ref<Transform>();
        // A target that went meanwhile leaves the item where it landed, under the stage.
        if (toRoot || target) self->transform()->SetParent(target.get(), true);
    });
    _animMgr->Start();
}

void CarryItem::PlayAnim(std::string_view name) {
    if (platform::Animator* anim = rf.Anim.get()) anim->Play(name);
}

bool CarryItem::IsMoving() const { return _animMgr && _animMgr->IsProcessing(); }
