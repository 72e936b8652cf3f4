#pragma once
// Tweens the position of one object on a host, in world or in parent coordinates.
//
// A new move does not stop the one in progress: it is queued behind it, while the start and end
// the running move reads change at once. Stop() first for a clean retarget.
#include "framework/Easing.h"
#include "framework/FuncAnimatorManager.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace Util {

class MoveAnimator {
  public:
    MoveAnimator(platform::Component* host, platform::GameObject* gameObj);
    MoveAnimator(platform::Component* host, platform::Transform* target);
    MoveAnimator(const MoveAnimator&) = delete;
    MoveAnimator& operator=(const MoveAnimator&) = delete;

    void MovePos(platform::Vector3 pos, float time, EasingFunc easing = nullptr);
    void MoveLocalPos(platform::Vector3 pos, float time, EasingFunc easing = nullptr);
    void Stop();

    platform::Vector3 EndPos{};

  private:
    void Move(platform::Vector3 pos, float time, EasingFunc easing, bool local);

    platform::Ref<platform::Transform> _target;
    platform::Vector3 _startPos{};
    FuncAnimatorManager _funcAnimatorManager;  // last member: its run goes first on destruction
};

}  // namespace Util
