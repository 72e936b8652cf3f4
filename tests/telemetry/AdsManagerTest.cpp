/*
 * Drives AdsManager against a fake ad network whose events the tests raise by hand. Attempts run
 * as coroutines on a separate host component, and each puts its result in an optional that stays
 * empty while the attempt is open. Refusals arrive inside the starting call, while an ad that was
 * shown ends in the frame after its closing or failing event, so the tests step a frame before
 * they look. The fake counts loads, shows and hides, which tells a call that reached the network
 * from one the manager held back.
 */
#include "telemetry/AdsManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/LoadingManager.h"
#include "framework/SoundManager.h"
#include "framework/SystemMessage.h"
#include "platform/Time.h"
#include "telemetry/FakeAdNetwork.h"
#include "telemetry/TelemetryWorld.h"

namespace {

class AdsManagerTest : public TelemetryWorld {
  protected:
    AdsManagerTest() {
        // Installed before the component is made, because the manager sets up the network as it
        // starts.
        AdNetwork::Install(&net);
        StartAnalytics();
        ads = Make("ads")->AddComponent<AdsManager>();
        host = Make("host")->AddComponent<platform::Component>();
    }
    ~AdsManagerTest() override {
        // The base destructor destroys the objects too, but by then net is gone, since members of
        // this class die first. Doing it here ends the components while their network still
        // exists.
        engine.DestroyAll();
        AdNetwork::Install(nullptr);
    }

    // Starts a rewarded attempt; the result lands in `out`.
    void ShowRewarded(std::optional<bool>& out, std::string placement = "") {
        // The callback keeps a reference to out, so the optional must outlive the attempt.
        host->StartCoroutine(ads->ShowRewardedVideo([&out](bool r) { out = r; }, placement));
    }
    void ShowInterstitial(std::optional<bool>& out) {
        host->StartCoroutine(ads->ShowInterstitialVideo([&out](bool r) { out = r; }, ""));
    }
    // Copies of the retry events in the order they were sent, so an entry stays valid when more
    // events are logged.
    std::vector<LogResult> RetryEvents() const {
        std::vector<LogResult> found;
        for (const auto& e : service->events)
            if (e.EventName == "Event_INTRetryCnt") found.push_back(e);
        return found;
    }

    FakeAdNetwork net;
    AdsManager* ads = nullptr;
    platform::Component* host = nullptr;
};

TEST_F(AdsManagerTest, StartUpInitialisesTheServiceWithoutLoggingItsKey) {
    EXPECT_TRUE(net.manualRewarded);
    EXPECT_EQ(net.units, (std::vector<AdUnit>{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall,
                                              AdUnit::Banner}));
    EXPECT_EQ(net.userId.size(), 36u);
    EXPECT_EQ(net.metaData, (std::vector<std::pair<std::string, std::string>>{
                                {"Facebook_IS_CacheFlag", "IMAGE"}, {"META_Mixed_Audience", "true"}}));
    EXPECT_TRUE(platform::Debug::Contains("KestoAdsManager -> Init()"));
    ASSERT_FALSE(net.appKey.empty());  // from the build configuration
    // An empty key would be found at position 0 of every line, so the assertion above has to come
    // first.
    for (const auto& line : platform::Debug::Captured())
        EXPECT_EQ(line.text.find(net.appKey), std::string::npos);
}

TEST_F(AdsManagerTest, SecondRewardedCallInTheSameFrameGetsFalseAtOnce) {
    net.rewardedAvailable = true;
    std::optional<bool> first, second;
    ShowRewarded(first, "skin");
    ShowRewarded(second);
    // No frame has been stepped: the refusal comes from the starting call itself, and the first
    // attempt stays open and untouched.
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(*second);
    EXPECT_FALSE(first.has_value());
    EXPECT_EQ(net.rewardedShows, std::vector<std::string>{"skin"});
    EXPECT_TRUE(ads->IsShowing());

    net.RewardedVideoRewarded.Invoke(AdPlacement{"skin", "Coin", 1});
    net.RewardedVideoClosed.Invoke();
    // The events only change state; the waiting coroutine reports the result when it next runs.
    StepFrames(1);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(*first);
    EXPECT_FALSE(ads->IsShowing());
}

// The result is whether the reward came before the attempt saw the close.
TEST_F(AdsManagerTest, RewardedResultDependsOnTheRewardArrivingBeforeTheEnd) {
    // rewardSameFrame decides something only when rewardBeforeClose is false, and showFails
    // overrides both. In the second case close and reward are both raised before the next step, so
    // the coroutine finds the reward and gives true. In the third it runs between them and has
    // already given false.
    struct Case {
        const char* name;
        bool rewardBeforeClose, rewardSameFrame, showFails;
        bool expected;
    } cases[] = {
        {"rewarded then closed", true, true, false, true},
        {"closed, reward in the same frame", false, true, false, true},
        {"closed, reward a frame later", false, false, false, false},
        {"show failed", false, false, true, false},
    };
    // The cases share one manager, so each attempt must have ended before the next starts, or that
    // one would be refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net.rewardedAvailable = true;
        std::optional<bool> result;
        ShowRewarded(result);
        // Lets the attempt wait through some frames, so the events reach a coroutine that is
        // already suspended.
        StepFrames(2);
        if (c.showFails) {
            net.RewardedVideoShowFailed.Invoke(AdError{520, "failed"});
        } else {
            if (c.rewardBeforeClose) net.RewardedVideoRewarded.Invoke(AdPlacement{});
            net.RewardedVideoClosed.Invoke();
            if (!c.rewardBeforeClose && c.rewardSameFrame) net.RewardedVideoRewarded.Invoke(AdPlacement{});
        }
        StepFrames(1);
        // The late reward comes after the result was given and must not turn it into true.
        if (!c.rewardBeforeClose && !c.rewardSameFrame && !c.showFails) {
            net.RewardedVideoRewarded.Invoke(AdPlacement{});
            StepFrames(1);
        }
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
    }
}

TEST_F(AdsManagerTest, NoRewardedVideoShowsTheToastFailsAndAsksForTheNext) {
    auto* toast = Make("toast")->AddComponent<SystemMessage>();
    // Compared with the count at this point, so loads asked for during start-up do not matter.
    int loadsBefore = net.rewardedLoads;
    std::optional<bool> result;
    ShowRewarded(result);
    // With nothing to show, the failure is reported without waiting for a frame.
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    EXPECT_TRUE(net.rewardedShows.empty());
    EXPECT_TRUE(toast->IsShown());
    EXPECT_EQ(toast->Label().text, "No Ads Available");
    EXPECT_FLOAT_EQ(toast->Background().alpha, 0.5f);
    EXPECT_EQ(net.rewardedLoads, loadsBefore + 1);
    EXPECT_FALSE(ads->IsShowing());
}

TEST_F(AdsManagerTest, InterstitialOutcomes) {
    std::optional<bool> result;

    ads->SetShowInterstitialEnabled(false);
    ShowInterstitial(result);
    EXPECT_EQ(result, std::optional<bool>(true)) << "switched off counts as done";
    EXPECT_TRUE(net.interstitialShows.empty());
    ads->SetShowInterstitialEnabled(true);

    result.reset();
    ShowInterstitial(result);
    EXPECT_EQ(result, std::optional<bool>(false)) << "nothing ready";

    // Ready, but the show fails: the attempt still ends as done once the flag clears.
    net.interstitialReady = true;
    result.reset();
    ShowInterstitial(result);
    // The failure has not been raised yet, so the attempt must still be open after these frames.
    StepFrames(2);
    EXPECT_FALSE(result.has_value());
    net.InterstitialShowFailed.Invoke(AdError{520, "failed"});
    StepFrames(1);
    EXPECT_EQ(result, std::optional<bool>(true));

    // While a rewarded video is up, an interstitial is refused at once.
    net.rewardedAvailable = true;
    std::optional<bool> rewarded;
    ShowRewarded(rewarded);
    result.reset();
    ShowInterstitial(result);
    EXPECT_EQ(result, std::optional<bool>(false));
    // Of the four interstitial attempts only the one whose show failed reached the network; the
    // switched-off, not-ready and refused ones add nothing.
    EXPECT_EQ(net.interstitialShows.size(), 1u);
}

TEST_F(AdsManagerTest, FailedLoadsRetryAtOnceAndTheCountGoesOutWithTheNextSuccess) {
    host->StartCoroutine(ads->LoadInterstitialVideo());
    host->StartCoroutine(ads->LoadInterstitialVideo());
    EXPECT_EQ(net.interstitialLoads, 1) << "one load in flight at a time";
    // Each failure starts the next load from inside its own event: 1 first load and 3 retries make
    // 4, with no frame stepped.
    for (int i = 0; i < 3; ++i) net.InterstitialLoadFailed.Invoke(AdError{509, "no fill"});
    EXPECT_EQ(net.interstitialLoads, 4);
    EXPECT_EQ(ads->InterstitialLoadRetryCount(), 3);
    net.InterstitialReady.Invoke();
    EXPECT_FALSE(ads->IsInterstitialLoading());

    auto sent = RetryEvents();
    ASSERT_EQ(sent.size(), 1u);
    const LogParam* count = Find(sent[0], "RetryCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(std::get<int64_t>(count->Param), 3);

    // The count starts again after a success. A load that works first time still sends the event,
    // with 0, so there are now two events.
    host->StartCoroutine(ads->LoadInterstitialVideo());
    net.InterstitialReady.Invoke();
    sent = RetryEvents();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(std::get<int64_t>(Find(sent[1], "RetryCount")->Param), 0);
}

TEST_F(AdsManagerTest, BannerDuringItsLoadIsLeftAloneAndAfterwardsShownAgain) {
    ads->ShowBannerAds();
    EXPECT_TRUE(ads->IsBannerLoading());
    ads->ShowBannerAds();
    // Passing frames do not end the load; it stays open until the network answers, and the shows
    // before and after are dropped.
    StepFrames(3);
    ads->ShowBannerAds();
    EXPECT_EQ(net.bannerLoads, 1);
    EXPECT_EQ(net.bannerDisplays, 0);

    // Loading makes no display call of its own: the single display counted below comes from the
    // show after the hide.
    net.BannerLoaded.Invoke();
    StepFrames(1);
    EXPECT_FALSE(ads->IsBannerLoading());
    EXPECT_TRUE(ads->HasBannerInstance());
    ads->HideBannerAds();
    ads->ShowBannerAds();
    // Hiding keeps the instance, so showing again displays it without a second load.
    EXPECT_EQ(net.bannerLoads, 1);
    EXPECT_EQ(net.bannerHides, 1);
    EXPECT_EQ(net.bannerDisplays, 1);

    // Destroying drops the instance, so the next show has to load a new one.
    ads->DestroyBannerAds();
    EXPECT_FALSE(ads->HasBannerInstance());
    ads->ShowBannerAds();
    EXPECT_EQ(net.bannerLoads, 2);
}

TEST_F(AdsManagerTest, FailedBannerLoadIsTriedAgainOnTheNextShow) {
    ads->ShowBannerAds();
    net.BannerLoadFailed.Invoke(AdError{606, "no fill"});
    // The failure ends the loading state without leaving an instance, so the next show loads again
    // instead of displaying.
    StepFrames(1);
    EXPECT_FALSE(ads->HasBannerInstance());
    ads->ShowBannerAds();
    EXPECT_EQ(net.bannerLoads, 2);
    EXPECT_EQ(net.bannerDisplays, 0);
}

// The game clock is held at 0 while an ad is up, so the icon's delay is real time.
TEST_F(AdsManagerTest, LoadingIconOnlyForAdsThatTakeLongerThanASecond) {
    auto* loader = Make("loader")->AddComponent<LoadingManager>();
    platform::GameObject* icon = loader->LoadingObject();
    ASSERT_NE(icon, nullptr);
    // Starts from a known hidden state, so a later active icon must come from the ad attempt.
    icon->SetActive(false);
    platform::Time::setTimeScale(0);
    net.interstitialReady = true;

    std::optional<bool> quick;
    ShowInterstitial(quick);
    StepSeconds(0.5f);
    net.InterstitialClosed.Invoke();
    // Goes on to 1.5 s after the start: a delay left running by the closed ad would have shown the
    // icon by now.
    StepSeconds(1.0f);
    EXPECT_TRUE(quick.has_value());
    EXPECT_FALSE(icon->activeSelf());

    std::optional<bool> slow;
    ShowInterstitial(slow);
    // The two steps lie either side of the limit: 0.9 s is too early, and 0.9 + 0.2 = 1.1 s is
    // past it.
    StepSeconds(0.9f);
    EXPECT_FALSE(icon->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(icon->activeSelf());
    net.InterstitialClosed.Invoke();
    StepFrames(1);
    EXPECT_TRUE(slow.has_value());
    EXPECT_FALSE(icon->activeSelf());
    // The time scale is set through a static call, so it is put back for the tests that follow.
    platform::Time::setTimeScale(1);
}

TEST_F(AdsManagerTest, MusicPausesForTheAdAndGoesOnWhereItWas) {
    auto* sound = Make("sound")->AddComponent<SoundManager>();
    sound->AddAudioClip(SoundManager::ClipScope::RunLong, "Theme",
                        std::make_shared<platform::AudioClip>(platform::AudioClip{"Theme", 120}));
    sound->PlayBGM("Theme");
    // Moves the music off its beginning, so a restart from 0 could not pass for a resume.
    StepSeconds(2);
    platform::AudioSource* music = sound->MusicPlayer();
    ASSERT_TRUE(music->isPlaying());

    net.rewardedAvailable = true;
    std::optional<bool> result;
    ShowRewarded(result);
    // Read before any frame is stepped: the music already stops in the call that shows the ad.
    const float atPause = music->time();
    EXPECT_FALSE(music->isPlaying());
    StepSeconds(5);
    EXPECT_NEAR(music->time(), atPause, 1e-4);
    // Closed without a reward: the music resumes however the attempt turned out.
    net.RewardedVideoClosed.Invoke();
    StepFrames(1);
    EXPECT_TRUE(music->isPlaying());
    // The tolerance leaves room for the one frame, about 0.017 s, that may have played since the
    // resume.
    EXPECT_NEAR(music->time(), atPause, 0.02);
}

TEST_F(AdsManagerTest, PauseIsPassedToTheService) {
    ads->OnApplicationPause(true);
    ads->OnApplicationPause(false);
    // Both changes are passed on, in the order they came.
    EXPECT_EQ(net.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(platform::Debug::Contains("KestoAdsManager -> OnApplicationPause: True"));
}

}  // namespace
