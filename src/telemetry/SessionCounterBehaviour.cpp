/*
 * Forwards both counts from the run's shared counter, whose first use counts the launch.
 */
#include "telemetry/SessionCounterBehaviour.h"

#include "telemetry/SessionCounter.h"

int32_t SessionCounterBehaviour::AllSessionCount() const { return SessionCounter::Run().AllSessionCount(); }
int32_t SessionCounterBehaviour::TodaySessionCount() const {
    return SessionCounter::Run().TodaySessionCount();
}
