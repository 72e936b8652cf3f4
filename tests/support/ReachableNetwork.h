#pragma once
// Tests that run the whole game make the reachability probe always answer, whatever this
// machine's network looks like: UseReachableNetwork() in the fixture's constructor.
#include <memory>
#include <string>

#include "platform/Ping.h"
#include "platform/Service.h"
#include "telemetry/IPingFactory.h"

namespace testing_support {

class ReachablePing final : public platform::Ping {
  public:
    explicit ReachablePing(std::string address) : Ping(std::move(address)) {}
    bool isDone() override { return true; }
    int32_t time() const override { return 5; }
};

class ReachableNetwork final : public IPingFactory {
  public:
    std::unique_ptr<platform::Ping> MakePing(const std::string& a) override {
        return std::make_unique<ReachablePing>(a);
    }
};

// Installed until NetworkCheck::ResetState().
inline void UseReachableNetwork() {
    static ReachableNetwork network;
    platform::Service<IPingFactory>::Install(&network);
}

}  // namespace testing_support
