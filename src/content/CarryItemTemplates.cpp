#include "content/CarryItemTemplates.h"

#include "persistence/AssetContainer.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "shop/CarryItem.h"

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

namespace {

// An item arrives kinematic: whoever places it decides when it may fall and pile up.
GameObject* MakeCarryItem(const char* name, ItemID id, Vector3 size, bool withAnimator, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    GameObject* rot = GameObject::Create("RotRoot", root->transform());
    GameObject::Create("Model", rot->transform());

    auto* body = root->AddComponent<platform::Rigidbody>();
    body->SetIsKinematic(true);
    auto* box = root->AddComponent<platform::BoxCollider>();
    box->size = size;
    box->center = {0, size.y * 0.5f, 0};

    auto* item = root->AddComponent<CarryItem>();
    item->ItemID = id;
    item->rf.RotRoot = rot->transform();
    item->rf.Body = body;
    if (withAnimator) item->rf.Anim = rot->AddComponent<platform::Animator>();
    return root;
}

GameObject* Meat(Transform* parent) {
    return MakeCarryItem("Meat", ItemID::Meat, {0.4f, 0.25f, 0.4f}, false, parent);
}
GameObject* EggGrean(Transform* parent) {
    return MakeCarryItem("EggGrean", ItemID::EggGrean, {0.3f, 0.35f, 0.3f}, false, parent);
}
GameObject* EggRed(Transform* parent) {
    return MakeCarryItem("EggRed", ItemID::EggRed, {0.3f, 0.35f, 0.3f}, false, parent);
}
// The box a customer leaves the register with; it plays "present_close" when packed.
GameObject* SealedBox(Transform* parent) {
    return MakeCarryItem("SealedBox", ItemID::SealedBox, {0.5f, 0.4f, 0.5f}, true, parent);
}

// A banknote: only a visual that flies between a character and a money floor.
GameObject* Money(Transform* parent) {
    GameObject* root = GameObject::Create("Money", parent);
    GameObject::Create("Model", root->transform());
    return root;
}

}  // namespace

void RegisterCarryItemTemplates(AssetContainer& assets) {
    auto& dic = assets.Prefab.CarryItemDic;
    dic.Add(ItemID::Meat, Meat);
    dic.Add(ItemID::EggGrean, EggGrean);
    dic.Add(ItemID::EggRed, EggRed);
    dic.Add(ItemID::SealedBox, SealedBox);
    assets.Prefab.Money = Money;
}
