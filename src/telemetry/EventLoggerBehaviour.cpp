/*
 * Makes the logger on first use; later changes to the two settings don't reach it.
 */
#include "telemetry/EventLoggerBehaviour.h"

EventLogger& EventLoggerBehaviour::Logger() {
    if (!_logger) _logger = std::make_unique<EventLogger>(dayPrefix, daySuffix);
    return *_logger;
}
