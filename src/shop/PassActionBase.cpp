/*
 * Copies what a transfer needs out of the character and the area once, at construction, so a later
 * change to the character's CarryItemID or Storage does not reach an action already made. The
 * shorter constructors delegate to the longest one, filling the missing times from gs(). Money
 * visuals come from SpawnMoney and go to FlyMoney, which plays them through Move and destroys them
 * when the flight ends.
 */
#include "shop/PassActionBase.h"

#include "effects/EffectManager.h"
#include "persistence/AssetContainer.h"
#include "persistence/ParameterContainer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/Human.h"

PassActionBase::PassActionBase(::Human* human, ColliderInfo* info)
    : PassActionBase(human, info, gs().ActionInterval, gs().ActionInterval) {}

PassActionBase::PassActionBase(::Human* human, ColliderInfo* info, float moveTime)
    : PassActionBase(human, info, moveTime, gs().ActionInterval) {}

PassActionBase::PassActionBase(::Human* human, ColliderInfo* info, float moveTime, float actionTime)
    : _moveTime(moveTime), _actionTime(actionTime) {
    Construct(human, info);
}

// The fallback is a static, so the returned reference stays valid after the call.
const GameSettings& PassActionBase::gs() {
    static const GameSettings defaults{};
    return ParameterContainer::Inst ? ParameterContainer::Inst->GameSetting : defaults;
}

// A null human ends the setup after the area fields: Iam and CarryItemID stay undefined and Move
// stays empty, which FlyMoney tests before it calls it.
void PassActionBase::Construct(::Human* human, ColliderInfo* info) {
    Human = human;
    _info = info;
    if (info) _dtl = info->Detail;
    if (!human) return;
    Iam = human->Iam;
    CarryItemID = human->CarryItemID;
    Storage = human->Storage;
    _stackPosTr = human->_stackPosTr ? human->_stackPosTr.get() : human->transform();
    _moneyPosTr = human->rf.MoneyPosTr ? human->rf.MoneyPosTr.get() : human->transform();
    // Move holds a Ref instead of the raw pointer, so a flight requested after the character has
    // gone does nothing.
    platform::Ref<::Human> ref(human);
    Move = [ref](ShopObject::MoveData data) {
        if (::Human* h = ref.get()) h->Move(std::move(data));
    };
}

::TriggerType PassActionBase::TriggerType() const {
    return _dtl ? _dtl->TriggerType : ::TriggerType::undefined;
}

platform::Vector3 PassActionBase::AreaPos() const {
    if (ColliderInfo* info = _info.get()) return info->CenterPos();
    return MoneyPos();
}

// With neither the money node nor the character left, this yields the origin.
platform::Vector3 PassActionBase::MoneyPos() const {
    if (platform::Transform* t = _moneyPosTr.get()) return t->position();
    if (::Human* h = Human.get()) return h->transform()->position();
    return {};
}

platform::GameObject* PassActionBase::SpawnMoney(platform::Vector3 worldPos) const {
    AssetContainer* assets = AssetContainer::Inst;
    if (!assets || !assets->Prefab.Money) return nullptr;
    platform::Transform* stage = EffectManager::Inst ? EffectManager::Inst->EffectStage.get() : nullptr;
    platform::GameObject* money = assets->Prefab.Money(stage);
    if (money) money->transform()->SetPosition(worldPos);
    return money;
}

// The jump of 2 peaks halfway along the path: 4 × 0.5 × 0.5 × 2 = 2 units above the straight line.
void PassActionBase::FlyMoney(platform::GameObject* money, ShopObject::MoveData data) const {
    if (!money || !Move) return;
    platform::Ref<platform::GameObject> ref(money);
    data.AddJump(2).SetDuration(_moveTime).OnEnd([ref] {
        if (platform::GameObject* m = ref.get()) platform::Engine::Current()->Destroy(m);
    });
    Move(std::move(data));
}
