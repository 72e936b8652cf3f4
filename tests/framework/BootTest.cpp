/*
 * Boots the app in a headless world with fake services and checks the order of scenes, log lines,
 * analytics events and clock readings. The fixture registers the fakes first; a test then picks
 * the components with InstallServices, calls AppLaunchScenes::Boot and moves the launch on by
 * stepping frames or seconds. The fake clock stands at 1700000000 and moves only when a test
 * advances it, so expected times are exact. A change to the game scene stays open until a
 * coroutine from EndChangeScene closes it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "framework/AppLaunchScenes.h"
#include "framework/IAppScenes.h"
#include "framework/ICommonServices.h"
#include "framework/KestoCommon.h"
#include "framework/KestoCommonSaveLoad.h"
#include "framework/KestoUL/Utils/Prefs.h"
#include "framework/LoadingManager.h"
#include "framework/TimeManager.h"
#include "framework/TimerManager.h"
#include "platform/BuildConfig.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/LoopbackHttpServer.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Service.h"
#include "support/HeadlessWorld.h"

namespace {

// Empty types are enough here, because the accessors below find a service by its component type
// alone.
struct FakeSound : platform::Component {};
struct FakeAds : platform::Component {
    bool showing = false;
};
struct FakeAnalytics : platform::Component {};

// The services as the app start-up provides them, found by type; events and calls are recorded.
struct FakeCommonServices final : ICommonServices {
    std::vector<std::string> events;
    int notificationClears = 0;
    int attributionConnects = 0;
    std::vector<std::string> channels;  // "id/name/description"
    int permissionRequests = 0;

    // The lookup is made anew on each call and nothing is cached, so a component created after the
    // boot is found as soon as it exists. The late registration test depends on this.
    platform::Component* SoundManager() override { return platform::FindObjectOfType<FakeSound>(true); }
    platform::Component* AdsManager() override { return platform::FindObjectOfType<FakeAds>(true); }
    platform::Component* AnalyticsManager() override {
        return platform::FindObjectOfType<FakeAnalytics>(true);
    }
    bool IsAdShowing() override {
        // With no ads component in the world the pointer is null and the answer is false.
        auto* ads = platform::FindObjectOfType<FakeAds>(true);
        return ads && ads->showing;
    }
    void SendDirectEvent(const std::string& name, const std::vector<KestoDirectLogParam>& params) override {
        // Just the first parameter is written: the event "test" with score 12345 is recorded as
        // "test:score=12345". An event without parameters is recorded by its bare name.
        events.push_back(
            params.empty() ? name : name + ":" + params[0].Name + "=" + std::to_string(params[0].Value));
    }
    void SendLog(const std::string& key) override { events.push_back("log:" + key); }
    // The callback runs before this returns, so the launch loses no frame waiting for ads.
    void InitializeAppOpenAds(std::function<void()> done) override { done(); }
    void ClearAllNotifications() override { ++notificationClears; }
    void ConnectAttribution() override { ++attributionConnects; }
    void RegisterNotificationChannel(const std::string& id, const std::string& name,
                                     const std::string& description) override {
        channels.push_back(id + "/" + name + "/" + description);
    }
    void RequestNotificationPermission() override { ++permissionRequests; }
};

// The game's part of the scenes, as each test sets it.
struct FakeAppScenes final : IAppScenes {
    std::function<void()> common;
    std::function<void(platform::Scene&)> mainGame;
    // The hooks stay empty in tests that do not set them, and calling an empty std::function would
    // throw.
    void InstallCommon(platform::GameObject*) override {
        if (common) common();
    }
    void BuildMainGame(platform::Scene& scene) override {
        if (mainGame) mainGame(scene);
    }
};

class BootTest : public testing_support::HeadlessWorld {
  protected:
    BootTest() {
        platform::Prefs::Install(nullptr);
        // The time server test overrides this Network entry again for each of its cases, always
        // before it boots.
        platform::BuildConfig::Override("Network", R"({"TimeStampBaseUrl": ""})");
        KestoCommon::ResetServices();
        platform::Service<IAppScenes>::Install(&scenes);
        platform::Service<ICommonServices>::Install(&services);
    }
    // The registry holds plain pointers to the two fakes, which are members of this fixture. They
    // are taken out here, while the members still exist, so that no pointer outlives its object.
    ~BootTest() override {
        platform::Service<ICommonServices>::Uninstall(&services);
        KestoCommon::ResetServices();
        platform::Service<IAppScenes>::Uninstall(&scenes);
        platform::BuildConfig::ClearOverrides();
        platform::Prefs::Install(nullptr);
    }
    // The services above the framework, each on its own object, as the app start-up adds them.
    void InstallServices(bool sound = true, bool ads = true, bool analytics = true) {
        // The flags are captured by value because the lambda runs later, during Boot, when this
        // function has returned and its parameters are gone. Call this before Boot, or the hook is
        // still empty.
        scenes.common = [=] {
            // The type travels in an empty type_identity tag, so the generic lambda can name it as
            // T without needing an instance of the component.
            auto add = [](const char* name, auto tag) {
                using T = typename decltype(tag)::type;
                platform::GameObject* o = platform::GameObject::Create(name);
                o->AddComponent<T>();
                // Without this mark the service would be destroyed together with the launch scene
                // on the change to the game.
                platform::DontDestroyOnLoad(o);
            };
            if (sound) add("Sound", std::type_identity<FakeSound>{});
            if (ads) add("Ads", std::type_identity<FakeAds>{});
            if (analytics) add("Analytics", std::type_identity<FakeAnalytics>{});
        };
    }
    std::string ActiveScene() const {
        platform::Scene* s = engine.GetActiveScene();
        return s ? s->name : "";
    }
    // Gives the position of the first captured line that equals the text exactly, or SIZE_MAX if
    // there is none. A missing line therefore sorts after the lines that were found.
    size_t LogIndex(const std::string& text) const {
        const auto& lines = platform::Debug::Captured();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return i;
        return SIZE_MAX;
    }

    platform::FakeClock clock{1700000000};
    // Declared after the clock because it refers to it: members are built in this order and
    // destroyed in reverse, so the clock outlives its use here.
    platform::ScopedClock scoped{clock};
    FakeAppScenes scenes;
    FakeCommonServices services;
    // These three are aliases of members in services, so they show the current values and must be
    // declared after it.
    std::vector<std::string>& events = services.events;
    int& notificationClears = services.notificationClears;
    int& attributionConnects = services.attributionConnects;
};

}  // namespace

TEST_F(BootTest, BootsInOrderAndChangesToTheGameSceneWithTheDeviceClock) {
    InstallServices();
    bool built = false;
    scenes.mainGame = [&](platform::Scene&) { built = true; };
    AppLaunchScenes::Boot(engine);
    ASSERT_NE(KestoCommon::Inst(), nullptr);
    // Boot creates the objects but runs no frame, so the instance exists while its initialization
    // is still to come.
    EXPECT_FALSE(KestoCommon::Inst()->Initialized());
    EXPECT_EQ(ActiveScene(), "AppLaunch");

    StepFrames(2);
    KestoCommon* common = KestoCommon::Inst();
    ASSERT_TRUE(common->Initialized());
    EXPECT_TRUE(TimeManager::Inst()->Initialized());
    EXPECT_EQ(TimeManager::Inst()->GetCurrentTimeUnix(), 1700000000);
    EXPECT_EQ(common->AppData.LastLaunchTimeUnix, 1700000000);
    EXPECT_TRUE(common->TimeManager && common->LoadingManager && common->AdsManager &&
                common->AnalyticsManager && common->TimerManager && common->SaveLoadManager);
    EXPECT_EQ(KestoCommon::TargetFrameRate(), 60);

    // Two seconds take the launch into the game scene but stay below the five after which the
    // loading icon appears. That is why the last expected event ends in "no_loading_icon".
    StepSeconds(2);
    EXPECT_TRUE(built);
    EXPECT_EQ(ActiveScene(), "MainGame");
    EXPECT_EQ(KestoCommon::Inst(), common);  // the services outlived the launch scene
    LoadingManager* loading = LoadingManager::Inst();
    EXPECT_TRUE(loading->IsLoading());
    EXPECT_TRUE(loading->FadeLogoObject()->activeSelf());

    // The game scene ends the change.
    platform::GameObject::Create("Game")->AddComponent<FakeSound>()->StartCoroutine(
        loading->EndChangeScene(0.5f));
    // The launch cover takes longer to go than the 0.5 passed in: LoadingManagerTest still sees it
    // after 0.9 seconds and finds it gone after 1.1.
    StepSeconds(1.5f);
    EXPECT_FALSE(loading->IsLoading());
    EXPECT_FALSE(loading->IsAppLaunch);

    const std::vector<std::string> expected = {"test:score=12345", "app_launch_start_loading",
                                               "log:Event_0010_Splash",
                                               "app_launch_end_loading_no_loading_icon"};
    EXPECT_EQ(events, expected);
    // Each comparison also proves that its left line was logged, since a missing one is SIZE_MAX
    // and cannot be less than anything. The last line is never on the left, so it gets its own
    // check below.
    const size_t common_ = LogIndex("Load Common-Scene."), admob = LogIndex("Admob Initialize end"),
                 ntp = LogIndex("NTP: "), empty = LogIndex("LoadScene Empty"),
                 game = LogIndex("LoadScene MainGame");
    EXPECT_LT(common_, admob);
    EXPECT_LT(admob, ntp);
    EXPECT_LT(ntp, empty);
    EXPECT_LT(empty, game);
    EXPECT_NE(game, SIZE_MAX);
}

// Boots once against a server that answers and once against one that hangs. The first case must
// take the server's whole seconds, 1800000000 from "1800000000.5", and the second the fake clock's
// 1700000000.
TEST_F(BootTest, TakesTheNetworkTimeAndFallsBackToTheDeviceClockWhenTheServerIsSilent) {
    LoopbackHttpServer answering("1800000000.5");
    LoopbackHttpServer silent("", 200, LoopbackHttpServer::Mode::Hang);
    struct Case {
        std::string base;
        int64_t expected;
    } cases[] = {{answering.BaseUrl(), 1800000000}, {silent.BaseUrl(), 1700000000}};
    platform::Http::AllowPlainHttpOnLoopback(true);
    InstallServices();
    for (const auto& c : cases) {
        // Objects of the previous case must go first: a KestoCommon that is still registered would
        // make the new copy destroy itself.
        engine.DestroyAll();
        // The 0.3 second time-out keeps the hanging case short, as the launch waits that long
        // before it falls back.
        platform::BuildConfig::Override(
            "Network", "{\"TimeStampBaseUrl\": \"" + c.base + "\", \"TimeStampTimeOutSeconds\": 0.3}");
        AppLaunchScenes::Boot(engine);
        // The server answers in real time while frames are simulated, so the loop sleeps between
        // frames instead of stepping a fixed number. The 20 second limit turns a launch that never
        // finishes into a failure rather than an endless loop.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!KestoCommon::Inst()->Initialized() && std::chrono::steady_clock::now() < limit) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(KestoCommon::Inst()->Initialized()) << c.base;
        EXPECT_EQ(KestoCommon::Inst()->AppData.LastLaunchTimeUnix, c.expected) << c.base;
        EXPECT_EQ(TimeManager::Inst()->StartTimeUnix(), c.expected) << c.base;
        EXPECT_EQ(ActiveScene(), "AppLaunch");  // the change starts only after the time is known
    }
    platform::Http::Shutdown();
    platform::Http::AllowPlainHttpOnLoopback(false);
}

TEST_F(BootTest, FirstLaunchMakesAFreshRecordInMemoryOnly) {
    InstallServices();
    AppLaunchScenes::Boot(engine);
    StepFrames(2);
    const KestoAppData& data = KestoCommon::Inst()->AppData;
    EXPECT_TRUE(std::regex_match(data.UUID,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << data.UUID;
    EXPECT_EQ(data.SoundBGMVolume, 70);
    EXPECT_EQ(data.SoundSEVolume, 100);
    // The new record is neither stored nor staged by the launch, so both the key and any pending
    // change must be absent.
    EXPECT_FALSE(platform::Prefs::HasKey(KestoCommon::APP_DATA_KEY));
    EXPECT_FALSE(platform::Prefs::HasPendingChanges());
}

TEST_F(BootTest, AStoredRecordIsReadAndAnUnreadableOneIsTreatedAsAbsent) {
    KestoAppData stored;
    stored.UUID = "11111111-2222-4333-8444-555555555555";
    stored.SoundBGMVolume = 30;
    stored.SoundSEVolume = 40;
    stored.LastLaunchTimeUnix = 5;
    // The record has to be stored before Boot, because the launch reads it while it initializes.
    KestoUL::Utils::Prefs::SetData(KestoCommon::APP_DATA_KEY, stored);
    platform::Prefs::Save();
    InstallServices();
    AppLaunchScenes::Boot(engine);
    StepFrames(2);
    const KestoAppData& data = KestoCommon::Inst()->AppData;
    EXPECT_EQ(data.UUID, stored.UUID);
    EXPECT_EQ(data.SoundBGMVolume, 30);
    EXPECT_EQ(data.SoundSEVolume, 40);
    EXPECT_EQ(data.LastLaunchTimeUnix, 1700000000);  // every launch takes the time anew

    // The three texts fail in different ways: well-formed XML with a word where a number belongs,
    // text that is no XML, and an empty string.
    for (const char* text :
         {"<KestoAppData><SoundBGMVolume>loud</SoundBGMVolume></KestoAppData>", "not xml", ""}) {
        platform::Prefs::SetString(KestoCommon::APP_DATA_KEY, text);
        // Clearing the log ties the warning to this text, and resetting AppData below keeps the
        // record read at launch from hiding a failed read.
        platform::Debug::ClearCaptured();
        KestoCommon* common = KestoCommon::Inst();
        common->AppData = KestoAppData{};
        common->SetAppDataKey();
        EXPECT_FALSE(common->AppDataExists()) << text;
        EXPECT_TRUE(platform::Debug::Contains("does not read back", platform::LogLevel::Warning)) << text;
        EXPECT_EQ(platform::Prefs::GetString(KestoCommon::APP_DATA_KEY), text);  // left as it was
    }
}

TEST_F(BootTest, AMissingServiceKeepsTheLaunchWaitingUntilItRegisters) {
    struct Case {
        const char* name;
        bool sound, ads, analytics, time;
    } cases[] = {{"sound", false, true, true, true},
                 {"ads", true, false, true, true},
                 {"analytics", true, true, false, true},
                 {"time", true, true, true, false}};
    for (const auto& c : cases) {
        engine.DestroyAll();
        InstallServices(c.sound, c.ads, c.analytics);
        AppLaunchScenes::Boot(engine);
        // Boot itself creates the TimeManager, unlike the three services from the hook, so it can
        // be removed only afterwards.
        if (!c.time) platform::Destroy(TimeManager::Inst()->gameObject());
        // Ten seconds without progress show that the launch has no time limit after which it would
        // go on without the service.
        StepSeconds(10);
        ASSERT_NE(KestoCommon::Inst(), nullptr) << c.name;
        EXPECT_FALSE(KestoCommon::Inst()->Initialized()) << c.name;
        EXPECT_EQ(ActiveScene(), "AppLaunch") << c.name;

        // One new object carries whichever component the case left out. Two frames are then
        // enough, with no second Boot, because the waiting launch keeps looking for it.
        platform::GameObject* late = platform::GameObject::Create("late");
        if (!c.sound) late->AddComponent<FakeSound>();
        if (!c.ads) late->AddComponent<FakeAds>();
        if (!c.analytics) late->AddComponent<FakeAnalytics>();
        if (!c.time) late->AddComponent<TimeManager>();
        StepFrames(2);
        EXPECT_TRUE(KestoCommon::Inst()->Initialized()) << c.name;
    }
}

// Unlike the services in the test above, a missing loading manager is not waited for: the launch
// logs an error and stays uninitialized in the launch scene.
TEST_F(BootTest, AMissingLoadingManagerEndsTheStartWithAnError) {
    InstallServices();
    AppLaunchScenes::Boot(engine);
    platform::Destroy(LoadingManager::Inst()->gameObject());
    StepSeconds(3);
    EXPECT_TRUE(platform::Debug::Contains("KestoLoadingManager is not exists!!", platform::LogLevel::Error));
    EXPECT_FALSE(KestoCommon::Inst()->Initialized());
    EXPECT_EQ(ActiveScene(), "AppLaunch");
}

TEST_F(BootTest, ReturningToTheGameResyncsTheClockUnlessAnAdIsShowing) {
    InstallServices();
    AppLaunchScenes::Boot(engine);
    StepFrames(2);
    KestoCommon* common = KestoCommon::Inst();
    // Attribution must be set up first, since TenjinConnect does nothing before that. This set-up
    // makes the first connect, and the return to the game below makes the second.
    common->InitializeTenjin(nullptr);
    ASSERT_EQ(attributionConnects, 1);

    // In the launch scene pausing does nothing.
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    EXPECT_EQ(notificationClears, 0);

    StepSeconds(2);
    ASSERT_EQ(ActiveScene(), "MainGame");
    // Moving the device clock does not move the TimeManager's time, which stays behind until a
    // resync. The two checks against 1700000600 rely on this gap.
    clock.Advance(600);
    platform::FindObjectOfType<FakeAds>(true)->showing = true;
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    // Pause and resume together clear the notifications twice but connect attribution just once
    // more, from 1 to 2. Both happen even while an ad is showing; only the clock resync is
    // skipped.
    EXPECT_EQ(notificationClears, 2);
    EXPECT_EQ(attributionConnects, 2);
    EXPECT_TRUE(platform::Debug::Contains("再生中"));
    EXPECT_LT(TimeManager::Inst()->GetCurrentTimeUnix(), 1700000600);

    platform::FindObjectOfType<FakeAds>(true)->showing = false;
    engine.SendApplicationPause(false);
    // With the ad gone, the resume reads the device clock again: 1700000000 + 600 = 1700000600.
    EXPECT_EQ(TimeManager::Inst()->GetCurrentTimeUnix(), 1700000600);
    EXPECT_TRUE(TimeManager::Inst()->Initialized());
}

TEST_F(BootTest, OneTimeSetUpsRunOncePerRun) {
    int callbacks = 0;
    auto* common = Make("common")->AddComponent<KestoCommon>();
    common->TenjinConnect();
    EXPECT_EQ(attributionConnects, 0);  // not set up yet
    // The second round shows what is guarded: the callback runs both times, while the connect, the
    // channel registration and the permission request happen once.
    for (int i = 0; i < 2; ++i) {
        common->InitializeTenjin([&] {
            ++callbacks;
            common->InitializeLocalNotification();
        });
    }
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(attributionConnects, 1);
    EXPECT_EQ(services.channels, std::vector<std::string>{"1/Quorvale/PushNotification"});
    EXPECT_EQ(services.permissionRequests, 1);
    // A second copy destroys its whole object; the first stays registered.
    auto* copy = Make("copy")->AddComponent<KestoCommon>();
    EXPECT_TRUE(copy->gameObject()->IsDestroyed());
    EXPECT_EQ(KestoCommon::Inst(), common);
}

// Seconds are cut to whole ones, not rounded, and split from days down, leaving out parts that are
// zero. 90061 is 86400 + 3600 + 60 + 1, so all four parts appear; 172800 + 7200 + 5 has no minutes
// and gives "2day2h5s".
TEST_F(BootTest, TimeTextsWriteOnlyThePartsAboveZero) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {0, ""},    {-5, ""},     {0.9, ""},       {59, "59s"},           {59.9, "59s"},
        {60, "1m"}, {3600, "1h"}, {86400, "1day"}, {90061, "1day1h1m1s"}, {172800 + 7200 + 5, "2day2h5s"}};
    for (const auto& c : cases) EXPECT_EQ(KestoCommon::ConvertTimeText(c.seconds), c.text) << c.seconds;
}
