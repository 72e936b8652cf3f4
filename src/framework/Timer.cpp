/*
 * Counts down in two ways that share one set of parameters: Tick subtracts frame time, while
 * UpdateTimeStamp recomputes from clock stamps. Reaching zero by either route fires the end event,
 * whose built-in listener unregisters the timer.
 */
#include "framework/Timer.h"

#include <algorithm>

#include "framework/TimeManager.h"
#include "framework/TimerManager.h"

namespace KestoUL::Utils {

Timer::Timer() {
    _stopToken = _onEnd.Add([this] { Stop(); });
}

Timer::~Timer() {
    // The manager holds plain pointers, so a destroyed timer left in its list would be ticked
    // after its end.
    if (TimerManager* m = TimerManager::Inst()) m->RemoveTimer(this);
}

void Timer::Start() {
    TimerManager* m = TimerManager::Inst();
    // A second entry in the list would tick the timer twice per frame.
    if (m && !m->ContainsTimer(this)) m->AddTimer(this);
}

void Timer::Stop() {
    if (TimerManager* m = TimerManager::Inst()) m->RemoveTimer(this);
}

void Timer::SetTime(float time, int64_t timeStamp) {
    _params.Time = _params.OriginTime = time;
    _params.TimeStamp = timeStamp;
}

void Timer::SetRemaining(float time) {
    _params.Time = _params.OriginTime = std::max(0.0f, time);
    if (_params.Time == 0) _onEnd.Invoke();
}

void Timer::AddTime(float time, int64_t timeStamp) {
    _params.TimeStamp = timeStamp;
    SetRemaining(_params.Time + time);
}

void Timer::SubTime(float time, int64_t timeStamp) {
    _params.TimeStamp = timeStamp;
    SetRemaining(_params.Time - time);
}

void Timer::UpdateTimeStamp(int64_t timeStamp) {
    TimeManager* tm = TimeManager::Inst();
    if (!tm) return;
    const int64_t passed = tm->GetCurrentTimeUnix() - _params.TimeStamp;
    // Counting starts from OriginTime because Time has already lost the ticked frames. With an
    // origin of 60 and 45 seconds passed, 15 remain; after 70 the result is -10, which
    // SetRemaining clamps to 0 and reports as the end.
    const float remaining = _params.OriginTime - static_cast<float>(passed);
    _params.TimeStamp = timeStamp;
    SetRemaining(remaining);
}

bool Timer::CheckEndEvent() {
    if (_params.Time > 0) return false;
    _onEnd.Invoke();
    return true;
}

platform::EventToken Timer::AddTimerEndEvent(std::function<void()> func) {
    return _onEnd.Add(std::move(func));
}

void Timer::RemoveTimerEndEvent(platform::EventToken token) { _onEnd.Remove(token); }

void Timer::Tick(float deltaTime) {
    // A timer already at zero is skipped, so further frames do not fire the end event again.
    if (_params.Time <= 0) return;
    _params.Time -= deltaTime;
    if (_params.Time <= 0) _onEnd.Invoke();
}

}  // namespace KestoUL::Utils
