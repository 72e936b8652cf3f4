#pragma once
// An event as the event logger sends it.
#include <string>
#include <vector>

#include "telemetry/LogParam.h"

// Once: an event name that was ever sent is not sent again. Every: sent each time.
enum class ESameLogRepeatState { Once = 0, Every = 1 };

class ILogEvent {
  public:
    virtual ~ILogEvent() = default;
    virtual ESameLogRepeatState SameLogRepeatState() const = 0;
    virtual bool UseDayPrefix() const = 0;
    virtual bool CanSend() const = 0;
    virtual std::string GenerateEventName() const = 0;
    virtual std::vector<LogParam> GetParameters() const = 0;
};
