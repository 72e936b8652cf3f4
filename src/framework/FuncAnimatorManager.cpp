/*
 * Turns animations, waits and calls into coroutines and hands them to the inherited queue, so
 * steps of every kind share one sequence. Each method returns the manager for chaining.
 */
#include "framework/FuncAnimatorManager.h"

#include <utility>

namespace Util {

namespace {
platform::Co WaitSeconds(float time) { co_await platform::Wait(time); }
}  // namespace

FuncAnimatorManager& FuncAnimatorManager::Start(AnimationFrameFunc f, float AnimationTime) {
    SingleCoroutineManager::Queue(AnimationCoroutine(std::move(f), AnimationTime));
    // Starting comes after queueing, so the new animation is already in the queue.
    SingleCoroutineManager::Start();
    return *this;
}

FuncAnimatorManager& FuncAnimatorManager::Queue(float AnimationTime, AnimationFrameFunc f) {
    SingleCoroutineManager::Queue(AnimationCoroutine(std::move(f), AnimationTime));
    return *this;
}

FuncAnimatorManager& FuncAnimatorManager::Queue(platform::Co routine) {
    // The base class must be named here: an unqualified Queue would pick this same overload and
    // recurse without end.
    SingleCoroutineManager::Queue(std::move(routine));
    return *this;
}

FuncAnimatorManager& FuncAnimatorManager::Delay(float Time, std::function<void()> func) {
    SingleCoroutineManager::Queue(DelayCoroutine(Time, std::move(func)));
    return *this;
}

FuncAnimatorManager& FuncAnimatorManager::Delay(float Time) {
    SingleCoroutineManager::Queue(WaitSeconds(Time));
    return *this;
}

FuncAnimatorManager& FuncAnimatorManager::Call(std::function<void()> func) {
    // Goes through the queue with a zero delay, so func waits its turn instead of running inside
    // Call.
    SingleCoroutineManager::Queue(DelayCoroutine(0, std::move(func)));
    return *this;
}

}  // namespace Util
