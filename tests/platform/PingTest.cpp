/*
 * Checks pings through what they report: whether they are done, their time, where -1 means no
 * answer, and their error text. Pings that cannot be sent are finished as soon as they are
 * constructed and can be asserted at once, while a real echo has to be polled. The Linux part
 * writes its own route tables and passes their paths in, so those results do not depend on the
 * host's network.
 */
#include "platform/Ping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// Names match exactly and by case, so the upper-case spelling and the empty name are both refused.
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
    // The test cannot know whether the host has a route, so it compares the two answers with each
    // other and holds on a machine without a network too.
    EXPECT_EQ(ping.time() >= 0, platform::Ping::HasRoutedInterface());
}

#if defined(__linux__)
// The tables are read through a buffer of 4 kB: lines that cross it, a line longer than it and a
// last line without its newline must all read as the system writes them.
TEST(PingTest, RouteTablesReadLineByLine) {
    const std::string dir = ::testing::TempDir();
    auto write = [&](const char* name, const std::string& text) {
        const std::string path = dir + name;
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    };
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    std::string filler;
    // These routes are up, so only their interface names, which are not in the list asked for,
    // keep them from counting. A line takes about 30 bytes, so 9000 bytes fill a 4 kB buffer more
    // than twice.
    for (int i = 0; filler.size() < 9000; ++i) filler += "veth" + std::to_string(i) + "\t00000000\t00000000\t0001\n";
    const std::string eth = "eth0\t0000FEA9\t00000000\t0001\t0\t0\t0\n";
    const std::string down = "eth0\t00000000\t0100A8C0\t0002\n";  // not up
    const std::string v6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                  "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0";
    const std::string none = dir + "no-such-table";
    struct Case {
        const char* what;
        std::string v4, v6;
        bool routed;
    };
    // In the last case substr(35) cuts off 32 address digits, a space and the two-digit prefix
    // length; the replacement text has the same 35 characters, so the other columns stay in place.
    const Case cases[] = {
        {"route after 9 kB of others", header + filler + eth, none, true},
        {"route after a line longer than the buffer",
         header + "eth9\t" + std::string(5000, '0') + "\t0\t0001\n" + eth, none, true},
        {"the long line's tail is not a line of its own",
         header + "eth9\t" + std::string(5000, '0') + "\teth0 x x 0001\n", none, false},
        {"only a route that is not up", header + down, none, false},
        {"no IPv4 route, a default IPv6 one without a last newline", header, v6Default, true},
        {"an IPv6 route that is not a default one", header,
         "20010db8000000000000000000000000 40" + v6Default.substr(35), false},
    };
    for (const Case& c : cases) {
        const std::string v4 = write("routes4", c.v4);
        // Each case reuses the same file names, and mode "w" empties them first, so no text is
        // left from the case before. The path in none is passed on without writing a file, which
        // keeps that table absent.
        const std::string v6 = c.v6 == none ? none : write("routes6", c.v6);
        EXPECT_EQ(platform::Ping::HasRouteThrough(v4.c_str(), v6.c_str(), {"eth0", "wlan0"}), c.routed)
            << c.what;
    }
    EXPECT_TRUE(platform::Ping::HasRouteThrough(none.c_str(), none.c_str(), {"eth0"}));  // no table: trusted
}
#endif

// Loopback only. Where unprivileged ICMP sockets are not allowed the ping must say so and end.
TEST(PingTest, IcmpEchoToLoopback) {
    platform::Ping ping("127.0.0.1", platform::PingMode::Icmp);
    if (ping.isDone() && ping.time() < 0) {
        EXPECT_FALSE(ping.error().empty());
        GTEST_SKIP() << "ICMP datagram sockets are not permitted here: " << ping.error();
    }
    // Waits about a second at most, 200 turns of 5 ms. The ASSERT then ends the test if the ping
    // is still running, before its time is read.
    for (int i = 0; i < 200 && !ping.isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(ping.isDone());
    EXPECT_GE(ping.time(), 0);
}

}  // namespace
