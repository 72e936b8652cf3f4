#pragma once
// A SingleCoroutineManager with steps for per-frame animation, delays and plain calls, so that a
// chain reads in order:
//
//   _corMgr.Stop();
//   _corMgr.Call(prepare).Queue(MoveRoutine(...)).Queue(0, finish);
//   _corMgr.Start();
#include <functional>

#include "framework/SingleCoroutineManager.h"
#include "framework/UtilCoroutines.h"

namespace Util {

class FuncAnimatorManager : public SingleCoroutineManager {
  public:
    using SingleCoroutineManager::SingleCoroutineManager;
    using SingleCoroutineManager::Start;

    // Queues AnimationCoroutine(f, AnimationTime) and starts the queue.
    FuncAnimatorManager& Start(AnimationFrameFunc f, float AnimationTime);
    // Queues AnimationCoroutine(f, AnimationTime) without starting.
    FuncAnimatorManager& Queue(float AnimationTime, AnimationFrameFunc f);
    FuncAnimatorManager& Queue(platform::Co routine);
    // Waits Time seconds (none for 0 or less), then calls func when it is set.
    FuncAnimatorManager& Delay(float Time, std::function<void()> func);
    // A plain wait of Time seconds.
    FuncAnimatorManager& Delay(float Time);
    // A chain step that is just a call; an empty func is skipped.
    FuncAnimatorManager& Call(std::function<void()> func);
};

}  // namespace Util
