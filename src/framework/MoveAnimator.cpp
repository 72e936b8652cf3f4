/*
 * Moves an object from where it stands to a target point over a given time, in world or local
 * space. Both public moves go through Move, which records the start and end points and hands a
 * per-frame step to the function animator.
 */
#include "framework/MoveAnimator.h"

#include <algorithm>
#include <utility>

#include "platform/GameObject.h"

namespace Util {

MoveAnimator::MoveAnimator(platform::Component* host, platform::GameObject* gameObj)
    : _target(gameObj ? gameObj->transform() : nullptr), _funcAnimatorManager(host) {}

MoveAnimator::MoveAnimator(platform::Component* host, platform::Transform* target)
    : _target(target), _funcAnimatorManager(host) {}

void MoveAnimator::MovePos(platform::Vector3 pos, float time, EasingFunc easing) {
    Move(pos, time, std::move(easing), false);
}

void MoveAnimator::MoveLocalPos(platform::Vector3 pos, float time, EasingFunc easing) {
    Move(pos, time, std::move(easing), true);
}

void MoveAnimator::Move(platform::Vector3 pos, float time, EasingFunc easing, bool local) {
    // Asking again for the current end point does not restart the move.
    if (pos == EndPos) return;
    platform::Transform* target = _target.get();
    if (!target) return;  // the object is gone: nothing left to move
    _startPos = local ? target->localPosition() : target->position();
    EndPos = pos;
    _funcAnimatorManager.Start(
        [this, easing = std::move(easing), local](float r) {
            // Checked every frame: the object may be destroyed while it moves.
            platform::Transform* t = _target.get();
            if (!t) return;
            // The clamp keeps an overshooting easing from passing either end: 1.1 becomes 1.
            // Without easing, r = 0.5 between x = 0 and x = 10 gives x = 5.
            float e = std::clamp(easing ? easing(r) : r, 0.0f, 1.0f);
            platform::Vector3 p = _startPos + (EndPos - _startPos) * e;
            if (local)
                t->SetLocalPosition(p);
            else
                t->SetPosition(p);
        },
        time);
}

void MoveAnimator::Stop() { _funcAnimatorManager.Stop(); }

}  // namespace Util
