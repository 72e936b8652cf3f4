#pragma once
// The game's stock timed sequences. Each returns a routine for the caller to start on a host:
//
//   host->StartCoroutine(Util::DelayCoroutine(0.5f, [] { ... }));
//
// Starting runs the first step inside the start call. Waits count scaled game time and "frame
// time" is platform::Time::deltaTime(). An empty callback is skipped rather than called.
#include <functional>
#include <vector>

#include "platform/Co.h"

namespace Util {

using AnimationFrameFunc = std::function<void(float)>;
using UpdateFunc = std::function<void(float)>;

// time <= 0: the callback runs at once, inside the start call; otherwise after time seconds.
platform::Co DelayCoroutine(float time, std::function<void()> callback);
// Always waits first (a time <= 0 lasts until the next frame), then calls once.
platform::Co SetTimeoutCoroutine(std::function<void()> AnimationFrameFunc, float AnimationTime);
// Calls at once, then every interval seconds, without end.
platform::Co SetIntervalCoroutine(float interval, std::function<void()> callback);
// Calls at once and then every interval seconds while a nominal clock, advanced by whole intervals,
// is below time: ceil(time / interval) calls in all.
platform::Co TickCoroutine(float time, float interval, std::function<void()> callback);
// Calls f with the ratio elapsed / AnimationTime once per frame, at the end of the frame: first with
// 0 inside the start call, last with exactly 1. AnimationTime <= 0: f(1) once, at once.
platform::Co AnimationCoroutine(AnimationFrameFunc f, float AnimationTime);
// Like AnimationCoroutine, but every call already counts the current frame, so the ratio is never 0;
// ends after the end-of-frame wait that follows the call with 1.
platform::Co ElapsedTimeCoroutine(float endTime, UpdateFunc update);
// Waits until every run in corAry has ended, then calls endAct once (at once when all are over).
platform::Co PromiseAll(std::vector<platform::Coroutine> corAry, std::function<void()> endAct);

}  // namespace Util
