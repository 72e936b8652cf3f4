#pragma once
// The connectivity probe: pings the configured resolvers, alternating, until one answers. Each
// attempt has TIMEOUT seconds of its own before the next one starts. The build configuration
// ("Services": Reachability.Mode, .PrimaryAddress, .SecondaryAddress) chooses how the ping is
// made; the default mode sends no packet at all. An installed IPingFactory makes the pings instead.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Co.h"
#include "platform/Ping.h"

class NetworkCheck {
  public:
    static inline bool IsConnectNetwork = false;
    static constexpr float TIMEOUT = 10.0f;

    // Runs PingCheck, then calls endAction (if set).
    static platform::Co Start(std::function<void()> endAction);
    static platform::Co PingCheck();

    static platform::PingMode Mode();
    // Primary first.
    static std::vector<std::string> Addresses();

    // The ping every running probe shares (null when none has started).
    static platform::Ping* CurrentPing() { return _ping.get(); }
    // Forgets the result, the ping and the installed IPingFactory (a new run; tests).
    static void ResetState();

  private:
    static std::array<std::string, 2> AddressPair();
    static std::unique_ptr<platform::Ping> NewPing(const std::string& address);
    static inline std::unique_ptr<platform::Ping> _ping;
};
