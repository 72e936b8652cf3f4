#include "framework/TimerManager.h"

#include <algorithm>

#include "framework/Timer.h"
#include "platform/Time.h"

void TimerManager::AddTimer(KestoUL::Utils::Timer* timer) {
    if (timer) _timers.push_back(timer);
}

void TimerManager::RemoveTimer(KestoUL::Utils::Timer* timer) {
    auto it = std::find(_timers.begin(), _timers.end(), timer);
    if (it != _timers.end()) _timers.erase(it);
}

bool TimerManager::ContainsTimer(const KestoUL::Utils::Timer* timer) const {
    return std::find(_timers.begin(), _timers.end(), timer) != _timers.end();
}

void TimerManager::LateUpdate() {
    _deltaTime = platform::Time::deltaTime();
    // End listeners may stop (or start) timers, or destroy them: go over a copy and skip any
    // that left the list meanwhile.
    const std::vector<KestoUL::Utils::Timer*> snapshot = _timers;
    for (KestoUL::Utils::Timer* t : snapshot)
        if (ContainsTimer(t)) t->Tick(_deltaTime);
}
