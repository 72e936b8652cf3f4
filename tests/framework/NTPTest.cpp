/*
 * Checks how NTP gets a Unix time from an HTTP endpoint, using a loopback server for answers,
 * errors and silence. A test points the Network config at a server, calls GetTimestamp and steps
 * frames until the callback has run, as the result arrives during a frame. A failure is reported
 * as an empty optional, and the caller then has ToUnixTime for the device's own time.
 */
#include "framework/NTP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/BuildConfig.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/LoopbackHttpServer.h"
#include "support/HeadlessWorld.h"

using platform::BuildConfig;

namespace {

class NTPTest : public testing_support::HeadlessWorld {
  protected:
    NTPTest() {
        platform::Http::AllowPlainHttpOnLoopback(true);
        obj = Make("KestoCommon");
        ntp = obj->AddComponent<NTP>();
        obj->AddComponent<platform::HttpPoller>();
    }
    ~NTPTest() override {
        platform::Http::Shutdown();
        platform::Http::AllowPlainHttpOnLoopback(false);
        BuildConfig::ClearOverrides();
    }
    // The JSON is joined from plain text, so base must not contain quotes. A time-out of 0.3 is
    // written as 0.300000.
    void UseEndpoint(const std::string& base, float timeout = 5) {
        BuildConfig::Override("Network", "{\"TimeStampBaseUrl\": \"" + base +
                                             "\", \"TimeStampTimeOutSeconds\": " + std::to_string(timeout) +
                                             "}");
    }
    // Frames at real pace until the answer came (the server answers in real time).
    bool StepUntil(const bool& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < limit) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done;
    }
    struct Answer {
        bool done = false;
        std::optional<int64_t> value;
    };
    // The callback writes into the local answer, so this must not return while a request is open.
    // The 20 second wait is well above the time-outs used here, at most 5 seconds. The clock is
    // advanced after the request has started, so that the step counts as time the request took.
    Answer Request(platform::FakeClock* clock = nullptr, int64_t advance = 0) {
        Answer a;
        ntp->GetTimestamp([&a](std::optional<int64_t> t) {
            a.done = true;
            a.value = t;
        });
        if (clock) clock->Advance(advance);
        StepUntil(a.done);
        return a;
    }

    // The servers answer with 1700000000 and more, so a result taken from this clock by mistake
    // would show.
    platform::FakeClock clock{1600000000, 2 * 3600};
    platform::ScopedClock scoped{clock};
    platform::GameObject* obj;
    NTP* ntp;
};

}  // namespace

// Only plain digits with an optional fraction and surrounding white space pass. "17e8" is refused
// although it equals 1700000000, twenty nines do not fit into int64_t, and a valid body with
// status 500 is refused too.
TEST_F(NTPTest, ParsesTheWholeSecondsOfTheAnswerAndRefusesAnythingElse) {
    struct Case {
        const char* body;
        int status;
        std::optional<int64_t> expected;
    } cases[] = {{"1700000000.123", 200, 1700000000},
                 {"1700000000", 200, 1700000000},
                 {" 1700000000\r\n", 200, 1700000000},
                 {"<html>Bad gateway</html>", 200, std::nullopt},
                 {"17e8", 200, std::nullopt},
                 {"-1700000000", 200, std::nullopt},
                 {"", 200, std::nullopt},
                 {"0.5", 200, std::nullopt},  // 0 is the failure answer
                 {"99999999999999999999", 200, std::nullopt},
                 {"1700000000", 500, std::nullopt}};
    for (const auto& c : cases) {
        LoopbackHttpServer server(c.body, c.status);
        UseEndpoint(server.BaseUrl());
        Answer a = Request();
        ASSERT_TRUE(a.done) << c.body;
        EXPECT_EQ(a.value, c.expected) << c.body << " / " << c.status;
        EXPECT_EQ(server.LastPath(), "/prod/timeStamp");
    }
}

TEST_F(NTPTest, AddsTheSecondsTheRequestTookOnTheDeviceClock) {
    LoopbackHttpServer server("1700000000.999");
    UseEndpoint(server.BaseUrl() + "/");
    Answer a = Request(&clock, 3);
    ASSERT_TRUE(a.done);
    // The fraction is cut before the seconds are added: 1700000000 + 3. Rounding .999 up would
    // give 1700000004.
    EXPECT_EQ(a.value, 1700000003);
}

TEST_F(NTPTest, ARefusedOrSilentServerGivesNoValue) {
    LoopbackHttpServer hang("", 200, LoopbackHttpServer::Mode::Hang);
    // The closed port fails on connecting, while the hanging server runs into the 0.3 second
    // time-out; both must still call back.
    for (std::string base :
         {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()), hang.BaseUrl()}) {
        UseEndpoint(base, 0.3f);
        Answer a = Request();
        ASSERT_TRUE(a.done) << base;
        EXPECT_FALSE(a.value) << base;
    }
    EXPECT_TRUE(platform::Debug::Contains("Time stamp request failed", platform::LogLevel::Warning));
}

TEST_F(NTPTest, WithoutAnEndpointAnswersNoneAtOnceAndReadsTheTrueDeviceTime) {
    BuildConfig::Override("Network", R"({"TimeStampBaseUrl": ""})");
    EXPECT_EQ(NTP::NTP_URL(), "");
    bool called = false;
    ntp->GetTimestamp([&](std::optional<int64_t> t) {
        called = true;
        EXPECT_FALSE(t);
    });
    // The callback has run before GetTimestamp returned, without a frame and without opening a
    // request.
    EXPECT_TRUE(called);
    EXPECT_EQ(platform::Http::ActiveCount(), 0u);
    // The device is two hours east of UTC; the fallback is still the true Unix time.
    EXPECT_EQ(NTP::ToUnixTime(), 1600000000);
    // An unusable time-out still leaves the request a limit.
    BuildConfig::Override("Network", R"({"TimeStampTimeOutSeconds": 0})");
    EXPECT_FLOAT_EQ(NTP::TimeOutSeconds(), 5.0f);
}

TEST_F(NTPTest, AStoppedRequestIsDroppedWithItsHost) {
    LoopbackHttpServer hang("", 200, LoopbackHttpServer::Mode::Hang);
    UseEndpoint(hang.BaseUrl());
    bool called = false;
    ntp->GetTimestamp([&](std::optional<int64_t>) { called = true; });
    EXPECT_EQ(platform::Http::ActiveCount(), 1u);
    // Destroying the host cancels the open request and its callback is never called, so the
    // callback cannot reach objects that went away with the host.
    platform::Destroy(obj);
    StepFrames(2);
    EXPECT_EQ(platform::Http::ActiveCount(), 0u);
    EXPECT_FALSE(called);
}
