/*
 * Checks the remote configuration values: their defaults, the stage rule that uses them, and how
 * fetched values replace them. The controller keeps its values and service pointer in static
 * members, so the fixture resets it on both sides of each test. A fake service gives each key a
 * text and a source, and the source decides whether the text may be used at all.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/Component.h"
#include "platform/Log.h"
#include "support/HeadlessWorld.h"
#include "telemetry/FirebaseRemoteConfigController.h"
#include "telemetry/RCData.h"

namespace {

struct Host : platform::Component {};

class FakeRemoteConfig final : public RemoteConfigService {
  public:
    std::map<std::string, RemoteConfigValue> values;
    RemoteConfigValue GetValue(const std::string& key) const override {
        auto it = values.find(key);
        // A key the test has not set answers with StaticValue and empty text, so leaving a key out
        // is how a test covers that source.
        return it == values.end() ? RemoteConfigValue{ValueSource::StaticValue, ""} : it->second;
    }
    // The status and reason are fixed, giving LogLastStatus a failure to print whatever the values
    // hold.
    std::string LastFetchStatus() const override { return "Failure"; }
    std::string LastFetchFailureReason() const override { return "Throttled"; }
};

class RemoteConfigTest : public testing_support::HeadlessWorld {
  protected:
    RemoteConfigTest() { FirebaseRemoteConfigController::Reset(); }
    ~RemoteConfigTest() override { FirebaseRemoteConfigController::Reset(); }
};

TEST_F(RemoteConfigTest, InitializeEndsWithinTheStartCallAndKeepsTheDefaults) {
    EXPECT_FALSE(FirebaseRemoteConfigController::IsEnable);
    EXPECT_FALSE(FirebaseRemoteConfigController::IsInitialized);
    // No frame is stepped here, so the coroutine has to run to its end inside StartCoroutine and
    // leave nothing in the scheduler.
    Make("host")->AddComponent<Host>()->StartCoroutine(FirebaseRemoteConfigController::Initialize());
    EXPECT_TRUE(FirebaseRemoteConfigController::IsInitialized);
    EXPECT_EQ(engine.scheduler().RunningCount(), 0u);

    const RemoteConfigData& v = RCData::Values();
    // Compares addresses: RCData must hand out the controller's own object, so that later changes
    // to the values are seen through it.
    EXPECT_EQ(&v, &FirebaseRemoteConfigController::Values);
    EXPECT_EQ(v.ABTestID, RCData::N);
    EXPECT_EQ(v.ABTestName, RCData::NoTest);
    EXPECT_EQ(v.InterstitialInterval, 2.0);
    EXPECT_EQ(v.InterstitialTiming, RCData::SceneChange);
    EXPECT_EQ(v.StageOrder, RCData::StageOrder);
    EXPECT_TRUE(v.IsStartupAdsActive);
    EXPECT_EQ(
        v.ToString(),
        "Remote Config Data\n"
        "   ABTestID : N\n"
        "   ABTestName : NoTest\n"
        "   InterstitialInterval : 2\n"
        "   InterstitialTiming : SceneChange\n"
        "   StageOrder : 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29\n"
        "   IsStartupAdsActive : True\n");
}

TEST_F(RemoteConfigTest, TheDefaultIntervalMakesOddStagesTheInterstitialStages) {
    RemoteConfigData v;
    for (int32_t id = 0; id < 8; ++id) EXPECT_EQ(v.IsInterstitialStage(id), id % 2 == 1) << id;
    v.InterstitialInterval = 3;
    // The results fit counting stages from one: id 5 is the sixth stage, which 3 divides, and id 4
    // is the fifth, which it does not.
    EXPECT_TRUE(v.IsInterstitialStage(5));
    EXPECT_FALSE(v.IsInterstitialStage(4));
    v.InterstitialInterval = 0;  // never due rather than a fault
    EXPECT_FALSE(v.IsInterstitialStage(0));
    EXPECT_FALSE(v.IsInterstitialStage(-1));
}

TEST_F(RemoteConfigTest, OnlyRemoteValuesThatConvertReplaceTheDefaults) {
    FakeRemoteConfig remote;
    // Each entry covers one case: a usable text, a value from the wrong source, a text that is no
    // number, and a boolean to convert. InterstitialTiming is left out on purpose to get the
    // static source.
    remote.values = {{"ABTestID", {ValueSource::RemoteValue, "B"}},
                     {"ABTestName", {ValueSource::DefaultValue, "Ignored"}},
                     {"InterstitialInterval", {ValueSource::RemoteValue, "two"}},
                     {"StageOrder", {ValueSource::RemoteValue, "2,1,0"}},
                     {"IsStartupAdsActive", {ValueSource::RemoteValue, "false"}}};
    FirebaseRemoteConfigController::Service = &remote;
    FirebaseRemoteConfigController::SetRemoteConfigData();
    const RemoteConfigData& v = FirebaseRemoteConfigController::Values;
    EXPECT_EQ(v.ABTestID, "B");
    // The service did return a text for this key, but its source was DefaultValue, so it is passed
    // over.
    EXPECT_EQ(v.ABTestName, "NoTest");
    EXPECT_EQ(v.InterstitialInterval, 2.0);  // "two" is not a number: the default stays
    EXPECT_EQ(v.InterstitialTiming, "SceneChange");
    EXPECT_EQ(v.StageOrder, "2,1,0");
    EXPECT_FALSE(v.IsStartupAdsActive);
    // Each source is listed once, although RemoteValue answered four of the six keys.
    EXPECT_EQ(FirebaseRemoteConfigController::SourceListStr, "RemoteValue,DefaultValue,StaticValue");

    // Drops the messages from the conversion above, so the match below can come only from
    // LogLastStatus.
    platform::Debug::ClearCaptured();
    FirebaseRemoteConfigController::LogLastStatus("Fetch");
    EXPECT_TRUE(platform::Debug::Contains(
        "error @Fetch\r\n    LastFetchFailure\r\n        Status : Failure\r\n        Reason : Throttled",
        platform::LogLevel::Error));
}

}  // namespace
