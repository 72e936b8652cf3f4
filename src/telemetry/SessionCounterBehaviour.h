#pragma once
// A scene-placed launch counter, one for the whole run. It reads the run's counter rather than
// counting again, so placing it in a scene does not count a launch twice.
#include <cstdint>

#include "framework/KestoSingletonComponent.h"

class SessionCounterBehaviour : public KestoUL::Behaviour::SingletonComponent<SessionCounterBehaviour> {
  public:
    int32_t AllSessionCount() const;
    int32_t TodaySessionCount() const;
};
