/*
 * Raises one event per trigger callback, passing the collider through and skipping events without
 * subscribers.
 */
#include "shop/ColliderDelegator.h"

void ColliderDelegator::OnTriggerEnter(platform::Collider* other) {
    if (!EventTriggerEnter.Empty()) EventTriggerEnter.Invoke(other);
}

void ColliderDelegator::OnTriggerExit(platform::Collider* other) {
    if (!EventTriggerExit.Empty()) EventTriggerExit.Invoke(other);
}
