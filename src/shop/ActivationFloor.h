#pragma once
// Binds a facility to its contact area: the area's detail points back here, and every entry or
// exit of an avatar or clerk switches the facility's listeners on or off. Listeners are told
// once per entry and once per exit, so they must count.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Animator;
}

class ColliderInfo;
class IActivate;
struct CollisionDetail;

class ActivationFloor : public platform::Component {
  public:
    // Scene tunables: the floor's area and its optional pulse animation ("areaScale").
    platform::Ref<ColliderInfo> colliderInfo;
    platform::Ref<platform::Animator> Anim;

    // Forgets the listeners, gives the area this detail and stops the animation.
    void Init(std::shared_ptr<CollisionDetail> dtl);
    void AddActivate(IActivate* activator);
    void AddActivates(const std::vector<IActivate*>& list);
    void Activate();
    void Inactivate();

    const std::vector<IActivate*>& Activators() const { return _activateList; }

  private:
    // Listeners are facilities that own this floor, so they outlive it.
    std::vector<IActivate*> _activateList;
};
