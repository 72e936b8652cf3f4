/*
 * Steps the network check's coroutine through simulated frames and seconds, with pings whose
 * answers the tests control. The fixture's factory records the address and frame of each ping it
 * makes, and the tests compare those records with the expected order and timing. The check keeps
 * static state, so the fixture resets it both before and after each test.
 */
#include "telemetry/NetworkCheck.h"

#include <gtest/gtest.h>

#include "platform/BuildConfig.h"
#include "support/FakeServices.h"
#include "support/HeadlessWorld.h"

namespace {

// A ping that answers when the test says so.
class StandInPing final : public platform::Ping {
  public:
    explicit StandInPing(std::string address) : Ping(std::move(address)) {}
    bool done = false;
    // With `done` set and this left at -1, the ping counts as finished but failed.
    int32_t reply = -1;
    bool isDone() override { return done; }
    int32_t time() const override { return reply; }
};

class NetworkCheckTest : public testing_support::HeadlessWorld {
  protected:
    NetworkCheckTest() {
        // Comes before Install below, because an installed factory lasts only until the next
        // reset.
        NetworkCheck::ResetState();
        platform::BuildConfig::Override(
            "Services",
            R"({"Reachability": {"PrimaryAddress": "10.0.0.1", "SecondaryAddress": "10.0.0.2"}})");
        platform::Service<IPingFactory>::Install(&pings);
        host = Make("host")->AddComponent<platform::Component>();
    }
    ~NetworkCheckTest() override {
        // Goes first so that the host and its coroutine are gone while the members the factory's
        // lambda uses still exist.
        engine.DestroyAll();
        NetworkCheck::ResetState();
        platform::BuildConfig::ClearOverrides();
    }

    struct Started {
        std::string address;
        int64_t frame;
    };
    std::vector<Started> started;
    // Not owned: the ping belongs to whoever asked the factory for it, so this is usable only
    // while that owner keeps it.
    StandInPing* last = nullptr;
    bool failAtOnce = false;
    testing_support::PingsFrom pings{[this](const std::string& address) -> std::unique_ptr<platform::Ping> {
        auto ping = std::make_unique<StandInPing>(address);
        // `failAtOnce` is read when the ping is made, so a test sets it before starting the
        // coroutine.
        ping->done = failAtOnce;
        started.push_back({address, engine.time().frameCount});
        last = ping.get();
        return ping;
    }};
    platform::Component* host = nullptr;
};

TEST_F(NetworkCheckTest, QuickFailuresAreRetriedAtOnceOnTheOtherResolver) {
    failAtOnce = true;
    host->StartCoroutine(NetworkCheck::PingCheck());
    StepFrames(4);
    // One ping starts with the coroutine and one more in each of the four frames, so even indexes
    // use the primary address and odd ones the secondary.
    ASSERT_EQ(started.size(), 5u);
    for (size_t i = 0; i < started.size(); ++i) {
        EXPECT_EQ(started[i].address, i % 2 == 0 ? "10.0.0.1" : "10.0.0.2");
        if (i > 0) {
            EXPECT_EQ(started[i].frame, started[i - 1].frame + 1);
        }
    }
    EXPECT_FALSE(NetworkCheck::IsConnectNetwork);
}

TEST_F(NetworkCheckTest, EachSilentAttemptGetsItsOwnTimeout) {
    host->StartCoroutine(NetworkCheck::PingCheck());
    StepSeconds(9.9f);
    EXPECT_EQ(started.size(), 1u);
    // Brings the total to 10.1 seconds, just past the first ping's ten. The second ping's limit
    // then falls near 20: still waiting at 15.1, replaced by 20.3.
    StepSeconds(0.2f);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].address, "10.0.0.2");
    // Not a fresh ping every frame from here on: the next one waits its own ten seconds.
    StepSeconds(5);
    EXPECT_EQ(started.size(), 2u);
    StepSeconds(5.2f);
    EXPECT_EQ(started.size(), 3u);
    EXPECT_EQ(started[2].address, "10.0.0.1");
}

TEST_F(NetworkCheckTest, AnAnswerEndsTheProbeAndRunsTheEndActionOnce) {
    int ended = 0;
    host->StartCoroutine(NetworkCheck::Start([&] { ++ended; }));
    StepFrames(3);
    EXPECT_EQ(ended, 0);
    // Both fields change between frames, so the probe cannot see a finished ping that still has
    // the failing reply.
    last->done = true;
    last->reply = 12;
    // Further frames give a second end action or another ping the chance to show up.
    StepFrames(3);
    EXPECT_TRUE(NetworkCheck::IsConnectNetwork);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(NetworkCheckTest, SettingsThatDoNotFitAreNamedAndTheDefaultsUsed) {
    platform::BuildConfig::Override(
        "Services",
        R"({"Reachability": {"Mode": "loud", "PrimaryAddress": "dns.example", "SecondaryAddress": "1.1.1.1"}})");
    EXPECT_EQ(NetworkCheck::Mode(), platform::PingMode::System);
    // The fallback is made per setting: the host name is replaced by the default, while the valid
    // secondary address is kept.
    EXPECT_EQ(NetworkCheck::Addresses(), (std::vector<std::string>{"8.8.8.8", "1.1.1.1"}));
    EXPECT_TRUE(platform::Debug::Contains("\"Reachability.Mode\"", platform::LogLevel::Error));
    EXPECT_TRUE(platform::Debug::Contains("\"Reachability.PrimaryAddress\"", platform::LogLevel::Error));
}

TEST_F(NetworkCheckTest, OfflineModeNeverConnects) {
    // Without the fixture's factory the check makes its own ping, whose mode can then be examined.
    platform::Service<IPingFactory>::Uninstall(&pings);
    platform::BuildConfig::Override("Services", R"({"Reachability": {"Mode": "offline"}})");
    host->StartCoroutine(NetworkCheck::PingCheck());
    StepSeconds(1);
    EXPECT_FALSE(NetworkCheck::IsConnectNetwork);
    ASSERT_NE(NetworkCheck::CurrentPing(), nullptr);
    EXPECT_EQ(NetworkCheck::CurrentPing()->mode(), platform::PingMode::Offline);
}

}  // namespace
