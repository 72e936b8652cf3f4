#pragma once
// A scene-placed event logger, one for the whole run. Its logger is made from the two settings
// on first use, so they can be set after the component is added.
#include <memory>
#include <string>

#include "framework/KestoSingletonComponent.h"
#include "telemetry/EventLogger.h"

class EventLoggerBehaviour : public KestoUL::Behaviour::SingletonComponent<EventLoggerBehaviour> {
  public:
    std::string dayPrefix;
    std::string daySuffix = "_";

    EventLogger& Logger();

  private:
    std::unique_ptr<EventLogger> _logger;
};
