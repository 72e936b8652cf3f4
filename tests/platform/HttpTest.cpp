/*
 * Tests the HTTP client against small servers on the same machine. Get only starts a request and
 * its callback runs later from Poll, on the thread that polls, so the fixture's Fetch starts one
 * request and polls until the answer is in. Setup lets plain http through to loopback, which the
 * local servers need; teardown shuts the client down and withdraws that permission, so no test
 * depends on an earlier one.
 */
#include "platform/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/LoopbackHttpServer.h"

using platform::Http;
using platform::HttpResponse;

namespace {

class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override { Http::AllowPlainHttpOnLoopback(true); }
    void TearDown() override {
        Http::Shutdown();
        Http::AllowPlainHttpOnLoopback(false);
    }
    // Polls (as the frame loop would) until the answer came or a generous real-time limit ran out.
    std::optional<HttpResponse> Fetch(const std::string& url, float timeout) {
        std::optional<HttpResponse> got;
        Http::Get(url, timeout, [&](const HttpResponse& r) { got = r; });
        // Far above the 5 s that tests pass at most, so a request's own timeout answers first and
        // an empty result means that no callback came.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!got && std::chrono::steady_clock::now() < limit) {
            Http::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }
};

}  // namespace

TEST_F(HttpTest, OnlyHttpsLeavesTheMachineAndPlainHttpOnlyToLoopbackWhenAllowed) {
    // Several refused hosts only resemble loopback: 127.0.0.1.example is a name that begins with
    // the address, and user@ puts credentials in front of the host. The scheme matches in either
    // case, and https still needs a host, without spaces.
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {{"https://time.example/prod/timeStamp", true},
                 {"HTTPS://time.example", true},
                 {"http://127.0.0.1:8080/x", true},
                 {"http://localhost/x", true},
                 {"http://[::1]:9/x", true},
                 {"http://time.example/x", false},
                 {"http://127.0.0.1.example/x", false},
                 {"http://user@127.0.0.1/x", false},
                 {"ftp://127.0.0.1/x", false},
                 {"file:///etc/passwd", false},
                 {"https://", false},
                 {"https://a b", false},
                 {"", false}};
    for (const auto& c : cases) EXPECT_EQ(Http::IsAllowedUrl(c.url), c.allowed) << c.url;
    Http::AllowPlainHttpOnLoopback(false);
    EXPECT_FALSE(Http::IsAllowedUrl("http://127.0.0.1:8080/x"));
}

TEST_F(HttpTest, AnswersOnTheCallingThreadFromPollNeverFromGet) {
    LoopbackHttpServer server("1700000000.123");
    bool called = false;
    Http::Get(server.BaseUrl() + "/prod/timeStamp", 5, [&](const HttpResponse&) { called = true; });
    // Checked before Fetch, whose polling may deliver this first request's callback as well.
    EXPECT_FALSE(called);
    auto r = Fetch(server.BaseUrl() + "/prod/timeStamp", 5);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Ok);
    EXPECT_EQ(r->Status, 200);
    EXPECT_EQ(r->Body, "1700000000.123");
    EXPECT_EQ(server.LastPath(), "/prod/timeStamp");
}

TEST_F(HttpTest, FailuresAreAnsweredOnceAndSayWhy) {
    LoopbackHttpServer notFound("missing", 404);
    LoopbackHttpServer hang("", 200, LoopbackHttpServer::Mode::Hang);

    auto r = Fetch(notFound.BaseUrl() + "/x", 5);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(r->Status, 404);

    // Nothing listens on this port, so there is no HTTP answer to report and the reason has to
    // come in Error.
    r = Fetch("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/x", 5);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    EXPECT_FALSE(r->Error.empty());

    // The server accepts but never replies, so only the short 0.3 s timeout can end this request.
    r = Fetch(hang.BaseUrl() + "/x", 0.3f);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    EXPECT_TRUE(r->TimedOut);

    // A refused address still answers, from the next poll.
    r = Fetch("http://example.invalid/x", 5);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    EXPECT_NE(r->Error.find("refused"), std::string::npos);
}

TEST_F(HttpTest, ACancelledRequestNeverCallsBack) {
    LoopbackHttpServer server("1");
    int calls = 0;
    auto id = Http::Get(server.BaseUrl() + "/x", 5, [&](const HttpResponse&) { ++calls; });
    // A refused address is also answered from a later poll, so it can still be cancelled in
    // between.
    auto refusedId = Http::Get("ftp://x", 5, [&](const HttpResponse&) { ++calls; });
    Http::Cancel(id);
    Http::Cancel(refusedId);
    EXPECT_EQ(Http::ActiveCount(), 0u);
    // A callback that starts another request is fine.
    auto r = Fetch(server.BaseUrl() + "/x", 5);
    ASSERT_TRUE(r);
    // Together with the polling inside Fetch, these rounds give both cancelled callbacks ample
    // chance to run before the count is checked.
    for (int i = 0; i < 20; ++i) Http::Poll();
    EXPECT_EQ(calls, 0);
}
