/*
 * Connects a contact area with the listeners it switches. Init empties the list, so listeners have
 * to be added after it; Activate and Inactivate then call them in the order they were added.
 */
#include "shop/ActivationFloor.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/IActivate.h"

void ActivationFloor::Init(std::shared_ptr<CollisionDetail> dtl) {
    _activateList.clear();
    if (!colliderInfo) colliderInfo = gameObject()->GetComponentInChildren<ColliderInfo>(true);
    // Done before the next line, whose move leaves dtl empty.
    if (dtl) dtl->activationFloor = this;
    if (colliderInfo) colliderInfo->Detail = std::move(dtl);
    if (Anim) Anim->SetEnabled(false);
}

void ActivationFloor::AddActivate(IActivate* activator) {
    if (activator) _activateList.push_back(activator);
}

void ActivationFloor::AddActivates(const std::vector<IActivate*>& list) {
    for (IActivate* a : list) AddActivate(a);
}

void ActivationFloor::Activate() {
    // A listener may add listeners while it is told; those hear from the next switch on.
    const size_t n = _activateList.size();
    for (size_t i = 0; i < n && i < _activateList.size(); ++i) _activateList[i]->Activate();
    if (Anim) {
        Anim->SetEnabled(true);
        Anim->Play("areaScale");
    }
}

void ActivationFloor::Inactivate() {
    const size_t n = _activateList.size();
    // The second test ends the loop early if a listener shortens the list, for instance by running
    // Init again.
    for (size_t i = 0; i < n && i < _activateList.size(); ++i) _activateList[i]->Inactivate();
    if (Anim) Anim->SetEnabled(false);
}
