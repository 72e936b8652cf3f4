/*
 * Wraps a delayed call in a coroutine started on this component, and forwards re-parenting to the
 * transform.
 */
#include "framework/ComponentBase.h"

#include <utility>

#include "platform/Transform.h"

namespace KestoUL::Behaviour {

// The action is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the caller returns and the wait is still running.
platform::Co ComponentBase::DelaySeconds(float waitTime, std::function<void()> action) {
    co_await platform::Wait(waitTime);
    if (action) action();
}

platform::Co ComponentBase::DelayFrames(int delayFrameCount, std::function<void()> action) {
    for (int i = 0; i < delayFrameCount; ++i) co_await platform::NextFrame();
    if (action) action();
}

platform::Coroutine ComponentBase::DelaySecondsMethod(float waitTime, std::function<void()> action) {
    return StartCoroutine(DelaySeconds(waitTime, std::move(action)));
}

platform::Coroutine ComponentBase::DelayFrameMethod(int delayFrameCount, std::function<void()> action) {
    return StartCoroutine(DelayFrames(delayFrameCount, std::move(action)));
}

void ComponentBase::SetParent(platform::Transform* parent, bool worldPositionStays) {
    SetParent(transform(), parent, worldPositionStays);
}

void ComponentBase::SetParent(platform::Transform* child, platform::Transform* parent,
                              bool worldPositionStays) {
    // A null child is ignored, while a null parent is passed on to the transform.
    if (child) child->SetParent(parent, worldPositionStays);
}

}  // namespace KestoUL::Behaviour
