/*
 * Timers enter and leave a shared list, and LateUpdate passes the frame's delta time to those
 * still in it.
 */
#pragma once
// Counts every registered timer down once per frame, after all per-frame updates.
#include <vector>

#include "framework/KestoSingletonComponent.h"
#include "platform/Co.h"

namespace KestoUL::Utils {
class Timer;
}

class TimerManager : public KestoUL::Behaviour::SingletonComponent<TimerManager> {
  public:
    void AddTimer(KestoUL::Utils::Timer* timer);
    void RemoveTimer(KestoUL::Utils::Timer* timer);
    bool ContainsTimer(const KestoUL::Utils::Timer* timer) const;
    size_t TimerCount() const { return _timers.size(); }
    float DeltaTime() const { return _deltaTime; }

    static platform::Co InitWaitAsync() { return CheckInst(); }

    void LateUpdate() override;

  private:
    // The pointers are not owned. AddTimer accepts duplicates, so callers check ContainsTimer
    // first, as Timer::Start does.
    std::vector<KestoUL::Utils::Timer*> _timers;  // registration order
    float _deltaTime = 0;
};
