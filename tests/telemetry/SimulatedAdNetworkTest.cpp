/*
 * Runs the real AdsManager over the simulated ad network and checks loading, retries, showing,
 * closing and banners. Each test supplies its settings as JSON, which must be in place before the
 * manager is added, because the network is created along with it. Time moves only as the test
 * steps it, so load delays and ad lengths can be checked just before and just after they end. The
 * last test reads settings directly, without a manager.
 */
#include "telemetry/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/BuildConfig.h"
#include "platform/Time.h"
#include "telemetry/AdsManager.h"
#include "telemetry/SimulatedAdView.h"
#include "telemetry/TelemetryWorld.h"

namespace {

// FFFS stands for three failed loads and then a success. At 0.25 seconds each, the four loads take
// about one second.
constexpr const char* kAds = R"({
  "Seed": 7,
  "RewardedVideo": {"FillRate": 1, "LoadSeconds": 0.5, "AdSeconds": 4, "WatchedToEnd": true},
  "Interstitial": {"FillRate": 1, "LoadSeconds": 0.25, "LoadPattern": "FFFS", "AdSeconds": 3},
  "Banner": {"FillRate": 1, "LoadSeconds": 0.5}
})";

class SimulatedAdNetworkTest : public TelemetryWorld {
  protected:
    // Analytics runs before any manager exists, so the events that the manager sends end up in the
    // service's list.
    SimulatedAdNetworkTest() { StartAnalytics(); }
    ~SimulatedAdNetworkTest() override {
        engine.DestroyAll();
        platform::BuildConfig::ClearOverrides();
    }

    // The ads manager over our own network, configured by the given text.
    void Start(const char* config) {
        platform::BuildConfig::Override("Ads", config);
        ads = Make("ads")->AddComponent<AdsManager>();
        // The network sits on the manager's own object. It is looked up here without a check, so a
        // test that depends on it asserts that it is not null.
        network = ads->gameObject()->GetComponent<SimulatedAdNetwork>();
        host = Make("host")->AddComponent<platform::Component>();
    }

    AdsManager* ads = nullptr;
    SimulatedAdNetwork* network = nullptr;
    platform::Component* host = nullptr;
};

TEST_F(SimulatedAdNetworkTest, PatternOfFailedLoadsReachesTheRetryCount) {
    Start(kAds);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(AdNetwork::Current(), network);
    host->StartCoroutine(ads->LoadInterstitialVideo());
    StepFrames(1);
    EXPECT_FALSE(network->IsInterstitialReady()) << "a load takes its configured time";
    // Enough for four loads of 0.25 seconds plus the frames between them.
    StepSeconds(1.2f);
    EXPECT_TRUE(network->IsInterstitialReady());
    int sent = 0;
    for (const auto& e : service->events) {
        if (e.EventName != "Event_INTRetryCnt") continue;
        ++sent;
        EXPECT_EQ(std::get<int64_t>(Find(e, "RetryCount")->Param), 3);
    }
    // One event covers the whole run of failures and carries their number, 3; there is no event
    // for each failed load.
    EXPECT_EQ(sent, 1);
}

TEST_F(SimulatedAdNetworkTest, RewardedPlaysItsLengthOnTheRealClockAndClosesByItself) {
    Start(kAds);
    ads->LoadRewardedVideo();
    StepSeconds(0.6f);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());

    platform::Time::setTimeScale(0);  // the app controller holds the game clock during an ad
    std::optional<bool> result;
    host->StartCoroutine(ads->ShowRewardedVideo([&](bool r) { result = r; }, ""));
    // The ad is already up when StartCoroutine returns, before any frame has been stepped.
    ASSERT_NE(network->ShowingAd(), nullptr);
    EXPECT_EQ(network->ShowingAd()->Kind, AdUnit::RewardedVideo);
    // At 3.9 of 4 seconds the ad must still be running, and the next step takes it to 4.1. With
    // the game clock stopped, only real time can end it.
    StepSeconds(3.9f);
    EXPECT_FALSE(result.has_value());
    StepSeconds(0.2f);
    platform::Time::setTimeScale(1);
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(network->ShowingAd(), nullptr);
}

TEST_F(SimulatedAdNetworkTest, RewardedClosedEarlyOrNotWatchedEarnsNothing) {
    for (bool viaCloseControl : {true, false}) {
        SCOPED_TRACE(viaCloseControl ? "close control" : "viewer gives up");
        // Clears the previous round's manager and network, so each way of ending early starts from
        // a new pair.
        engine.DestroyAll();
        Start(viaCloseControl
                  ? kAds
                  : R"({"RewardedVideo": {"LoadSeconds": 0, "AdSeconds": 4, "WatchedToEnd": false}})");
        ads->LoadRewardedVideo();
        StepSeconds(0.6f);
        ASSERT_TRUE(ads->IsRewardedVideoAvailable());
        std::optional<bool> result;
        host->StartCoroutine(ads->ShowRewardedVideo([&](bool r) { result = r; }, ""));
        StepSeconds(1);
        if (viaCloseControl) network->ShowingAd()->Close();
        // The close control has to report almost at once. Without it the viewer leaves by himself,
        // and by 2.1 of the 4 seconds the result must be in.
        StepSeconds(viaCloseControl ? 0.1f : 1.1f);
        EXPECT_EQ(result, std::optional<bool>(false));
    }
}

TEST_F(SimulatedAdNetworkTest, BannerLoadsAndCanBeHiddenAndShownAgain) {
    Start(kAds);
    ads->ShowBannerAds();
    StepSeconds(0.6f);
    ASSERT_NE(network->Banner(), nullptr);
    EXPECT_TRUE(ads->HasBannerInstance());
    // Kept for comparison: showing the banner again must bring back this same object and not load
    // another.
    SimulatedAdView* banner = network->Banner();
    ads->HideBannerAds();
    EXPECT_FALSE(banner->Visible);
    ads->ShowBannerAds();
    EXPECT_EQ(network->Banner(), banner);
    EXPECT_TRUE(banner->Visible);
}

TEST_F(SimulatedAdNetworkTest, NoFillAtAllKeepsRetryingOneLoadAtATime) {
    Start(R"({"Interstitial": {"FillRate": 0, "LoadSeconds": 0}})");
    host->StartCoroutine(ads->LoadInterstitialVideo());
    StepFrames(10);
    // Answers never come inside the load call, so the immediate retry cannot recurse.
    EXPECT_GE(ads->InterstitialLoadRetryCount(), 8);
    // Ten frames allow at most one retry each. A retry running inside the load call would go past
    // this bound.
    EXPECT_LE(ads->InterstitialLoadRetryCount(), 10);
}

TEST_F(SimulatedAdNetworkTest, ValuesThatDoNotFitAreNamedAndTheDefaultIsUsed) {
    struct Case {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"Interstitial": {"FillRate": 1.5}})", "\"Interstitial.FillRate\""},
        {R"({"RewardedVideo": {"LoadSeconds": -2}})", "\"RewardedVideo.LoadSeconds\""},
        {R"({"Banner": {"LoadPattern": "FXS"}})", "\"Banner.LoadPattern\""},
        {R"({"RewardedVideo": {"AdSeconds": "long"}})", "\"RewardedVideo.AdSeconds\""},
    };
    const SimulatedAdNetwork::Config def;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Messages from the previous case would otherwise be counted with this one's.
        platform::Debug::ClearCaptured();
        platform::BuildConfig::Override("Ads", c.json);
        SimulatedAdNetwork::Config got = SimulatedAdNetwork::LoadConfig();
        int messages = 0;
        for (const auto& line : platform::Debug::Captured())
            if (line.level == platform::LogLevel::Error && line.text.find(c.key) != std::string::npos)
                ++messages;
        // Exactly one, so a setting that is reported twice fails as well as one that is not
        // reported.
        EXPECT_EQ(messages, 1);
        // All four fields are compared in every round. Each case spoils just one of them, and the
        // other three were not given, so all must equal the defaults.
        EXPECT_EQ(got.Interstitial.FillRate, def.Interstitial.FillRate);
        EXPECT_EQ(got.RewardedVideo.LoadSeconds, def.RewardedVideo.LoadSeconds);
        EXPECT_EQ(got.RewardedVideo.AdSeconds, def.RewardedVideo.AdSeconds);
        EXPECT_EQ(got.Banner.LoadPattern, def.Banner.LoadPattern);
    }
}

}  // namespace
