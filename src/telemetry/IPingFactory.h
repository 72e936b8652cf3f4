#pragma once
// Makes the connectivity probe's pings. The front end installs one for --online / --offline and
// tests install stand-ins; uninstalled, the probe uses the platform ping in the configured mode.
#include <memory>
#include <string>

#include "platform/Ping.h"
#include "platform/Service.h"

class IPingFactory {
  public:
    virtual ~IPingFactory() = default;
    virtual std::unique_ptr<platform::Ping> MakePing(const std::string& address) = 0;
};
