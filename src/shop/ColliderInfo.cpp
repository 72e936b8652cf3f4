/*
 * Gives a contact area a lasting number, a root object and a Rigidbody, and tells what the area is
 * by comparing its Detail. Awake must come before OnEnable, whose body search falls back to
 * RootObj.
 */
#include "shop/ColliderInfo.h"

#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"
#include "shop/CollisionDetail.h"

using platform::GameObject;
using platform::Rigidbody;

void ColliderInfo::Awake() {
    if (!RootObj) RootObj = gameObject();
}

void ColliderInfo::OnEnable() {
    // Set once, so disabling and enabling the object again keeps the number.
    if (!_hasInstanceID) {
        // Index and generation together, so a later object in a reused slot gets another number.
        InstanceID = (static_cast<int64_t>(HandleGeneration()) << 32) | HandleIndex();
        _hasInstanceID = true;
    }
    if (!_body) {
        Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
        if (!body && RootObj) body = RootObj->GetComponent<Rigidbody>();
        _body = body;
    }
}

platform::Vector3 ColliderInfo::CenterPos() const {
    if (CenterTr) return CenterTr->position();
    return transform()->position();
}

// An area without a Detail matches nothing, here and in the two shorter forms.
bool ColliderInfo::Match(ColliderType type, ColliderID id) const {
    return Detail && Detail->Type == type && Detail->ID == id;
}
bool ColliderInfo::Match(ColliderType type) const { return Detail && Detail->Type == type; }
bool ColliderInfo::Match(ColliderID id) const { return Detail && Detail->ID == id; }

platform::Rigidbody* ColliderInfo::Body() const { return _body.get(); }
