/*
 * Runs pings in each mode against local addresses and checks the shared contract: isDone tells
 * when to stop waiting, and a time of -1 means there was no answer.
 */
#include "platform/Ping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(PingTest, ModesByName) {
    platform::PingMode m{};
    EXPECT_TRUE(platform::TryParsePingMode("icmp", m));
    EXPECT_EQ(m, platform::PingMode::Icmp);
    EXPECT_FALSE(platform::TryParsePingMode("ICMP", m));
    EXPECT_FALSE(platform::TryParsePingMode("", m));
}

TEST(PingTest, OfflineAndUnsendablePingsAreDoneWithoutAnswer) {
    platform::Ping offline("127.0.0.1", platform::PingMode::Offline);
    EXPECT_TRUE(offline.isDone());
    EXPECT_EQ(offline.time(), -1);

    platform::Ping named("localhost", platform::PingMode::Icmp);  // numeric addresses only
    EXPECT_TRUE(named.isDone());
    EXPECT_EQ(named.time(), -1);
    EXPECT_FALSE(named.error().empty());
}

TEST(PingTest, SystemModeAnswersAtOnceWithoutSending) {
    platform::Ping ping("127.0.0.1", platform::PingMode::System);
    EXPECT_TRUE(ping.isDone());
    // Compares two truth values, so the test holds on a machine with a network and on one without.
    EXPECT_EQ(ping.time() >= 0, platform::Ping::HasRoutedInterface());
}

// Loopback only. Where unprivileged ICMP sockets are not allowed the ping must say so and end.
TEST(PingTest, IcmpEchoToLoopback) {
    platform::Ping ping("127.0.0.1", platform::PingMode::Icmp);
    // Done at once with a negative time means the ping could not be sent, so the test is skipped,
    // not failed.
    if (ping.isDone() && ping.time() < 0) {
        EXPECT_FALSE(ping.error().empty());
        GTEST_SKIP() << "ICMP datagram sockets are not permitted here: " << ping.error();
    }
    // Waits at most 200 x 5 ms, about one second.
    for (int i = 0; i < 200 && !ping.isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(ping.isDone());
    EXPECT_GE(ping.time(), 0);
}

}  // namespace
