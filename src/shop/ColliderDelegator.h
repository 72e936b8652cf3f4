#pragma once
// Hands its object's contact callbacks on to whoever subscribes, for objects whose owner is
// elsewhere (the capsule-draw screen). The engine reports only 3D trigger contacts, so the 2D
// and collision events exist for their subscribers but are never raised.
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace platform {
class Collider;
}

class ColliderDelegator : public platform::Component {
  public:
    platform::Event<platform::Collider*> EventCollisionEnter2D;
    platform::Event<platform::Collider*> EventTriggerEnter2D;
    platform::Event<platform::Collider*> EventTriggerExit2D;
    platform::Event<platform::Collider*> EventTriggerEnter;
    platform::Event<platform::Collider*> EventTriggerExit;
    platform::Event<platform::Collider*> EventCollisionEnter;

    // Free for users.
    platform::Ref<platform::GameObject> RootObj;

    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
};
