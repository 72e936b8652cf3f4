#pragma once
// Tests that run the whole game make the reachability probe always answer, whatever this
// machine's network looks like: UseReachableNetwork() in the fixture's constructor.
#include <memory>
#include <string>

#include "platform/Ping.h"
#include "telemetry/NetworkCheck.h"

namespace testing_support {

class ReachablePing final : public platform::Ping {
  public:
    explicit ReachablePing(std::string address) : Ping(std::move(address)) {}
    bool isDone() override { return true; }
    int32_t time() const override { return 5; }
};

inline void UseReachableNetwork() {
    NetworkCheck::MakePing = [](const std::string& a) { return std::make_unique<ReachablePing>(a); };
}

}  // namespace testing_support
