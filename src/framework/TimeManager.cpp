/*
 * Keeps a base time stamp and adds frame time to it in Update; both setters replace the base and
 * restart the count.
 */
#include "framework/TimeManager.h"

#include "platform/Time.h"

void TimeManager::SetStartTimeUnix(int64_t t) {
    _currentTimeUnix = _startTimeUnix = t;
    _elapsedTimeSecond = 0;
    _initialized = true;
}

void TimeManager::SetCurrentTimeUnix(int64_t t) {
    _currentTimeUnix = _startTimeUnix = t;
    // Seconds already counted belong to the old base; left in place, 30 of them would turn a stamp
    // of 1000 into 1030.
    _elapsedTimeSecond = 0;
}

int64_t TimeManager::GetCurrentTimeUnix() const {
    return _currentTimeUnix + static_cast<int64_t>(_elapsedTimeSecond);
}

void TimeManager::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    _startTimeUnix = 0;
    _elapsedTimeSecond = 0;
}

void TimeManager::Update() { _elapsedTimeSecond += platform::Time::deltaTime(); }

platform::Co TimeManager::InitWaitAsync() {
    co_await platform::WaitWhile([] { return Inst() == nullptr; });
    co_await platform::WaitWhile([] { return Inst() == nullptr || !Inst()->Initialized(); });
}
