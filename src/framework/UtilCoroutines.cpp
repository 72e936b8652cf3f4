#include "framework/UtilCoroutines.h"

#include <algorithm>

#include "platform/Time.h"

namespace Util {

using platform::Co;

Co DelayCoroutine(float time, std::function<void()> callback) {
    if (time > 0) co_await platform::Wait(time);
    if (callback) callback();
}

Co SetTimeoutCoroutine(std::function<void()> AnimationFrameFunc, float AnimationTime) {
    if (AnimationTime > 0)
        co_await platform::Wait(AnimationTime);
    else
        co_await platform::NextFrame();
    if (AnimationFrameFunc) AnimationFrameFunc();
}

Co SetIntervalCoroutine(float interval, std::function<void()> callback) {
    for (;;) {
        if (callback) callback();
        co_await platform::Wait(interval);
    }
}

Co TickCoroutine(float time, float interval, std::function<void()> callback) {
    // The nominal clock is kept in double so that summing many small intervals does not add or
    // lose a call at the boundary.
    double clock = 0;
    while (clock < time) {
        if (callback) callback();
        clock += interval;
        co_await platform::Wait(interval);
    }
}

Co AnimationCoroutine(AnimationFrameFunc f, float AnimationTime) {
    if (AnimationTime <= 0) {
        if (f) f(1.0f);
        co_return;
    }
    float t = 0;
    for (;;) {
        float r = std::clamp(t / AnimationTime, 0.0f, 1.0f);
        if (f) f(r);
        if (r >= 1.0f) break;
        t += platform::Time::deltaTime();
        co_await platform::EndOfFrame();
    }
}

Co ElapsedTimeCoroutine(float endTime, UpdateFunc update) {
    float d = 0;
    for (;;) {
        d += platform::Time::deltaTime();
        // A duration of 0 or less is over at the first call (and must not divide into NaN).
        float r = endTime > 0 ? std::min(d / endTime, 1.0f) : 1.0f;
        if (update) update(r);
        co_await platform::EndOfFrame();
        if (r >= 1.0f) break;
    }
}

Co PromiseAll(std::vector<platform::Coroutine> corAry, std::function<void()> endAct) {
    for (const platform::Coroutine& run : corAry)
        if (platform::Scheduler::Current().IsRunning(run)) co_await platform::WaitRun(run);
    if (endAct) endAct();
}

}  // namespace Util
