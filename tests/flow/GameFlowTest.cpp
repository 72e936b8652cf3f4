/*
 * Runs the booted game frame by frame through launch, loading, title, play, retry, ads, the
 * offline gate and relaunch. The fixture puts its own ping factory, ad network and screen registry
 * in place of the real ones, so a test steers the world through `online` and the fields of `ads`.
 * A usual test calls Boot(), steps to Title, taps into Play, and then reads the controller's
 * state, the logged events and the clock's scale. Relaunch() imitates a new process over the same
 * store and leaves the boot to the caller. Tests of the real screens boot with Screens left on and
 * ask UIManager instead of the fixture's registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "flow/CoreController.h"
#include "flow/GameBoot.h"
#include "flow/GameController.h"
#include "flow/IGameScreens.h"
#include "framework/AppLaunchScenes.h"
#include "framework/ICommonServices.h"
#include "framework/KestoCommon.h"
#include "persistence/AssetContainer.h"
#include "persistence/JsonSaveData.h"
#include "persistence/User.h"
#include "persistence/UserData.h"
#include "persistence/UserLoginBonus.h"
#include "persistence/UserMission.h"
#include "persistence/UserShopUnlockData.h"
#include "platform/BuildConfig.h"
#include "platform/GameObject.h"
#include "platform/IHaptics.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IClickSound.h"
#include "platform/ui/RectTransform.h"
#include "play/Const.h"
#include "run/LaunchEnvironment.h"
#include "screens/IScreenHost.h"
#include "screens/UIManager.h"
#include "screens/UIOffline.h"
#include "shop/Clerk.h"
#include "shop/FacilityStore.h"
#include "shop/IPlayState.h"
#include "shop/Player.h"
#include "shop/StageBase.h"
#include "telemetry/AdNetwork.h"
#include "telemetry/FakeAdNetwork.h"
#include "telemetry/IPingFactory.h"
#include "telemetry/IVideoAds.h"
#include "telemetry/NetworkCheck.h"
#include "telemetry/TelemetryWorld.h"

namespace {

// A ping whose answer the test controls.
class FlowPing final : public platform::Ping {
  public:
    // Keeps a pointer to the flag, not its value, so a ping already under way answers as soon as
    // the test sets `online` to true.
    FlowPing(std::string address, const bool* online) : Ping(std::move(address)), _online(online) {}
    bool isDone() override { return *_online; }
    // -1 stands for no answer yet, in step with isDone() being false.
    int32_t time() const override { return *_online ? 5 : -1; }

  private:
    const bool* _online;
};

class FlowNetwork final : public IPingFactory {
  public:
    explicit FlowNetwork(const bool* online) : _online(online) {}
    // The address makes no difference to the answer: the pings share one flag, so the whole
    // network goes up or down together.
    std::unique_ptr<platform::Ping> MakePing(const std::string& address) override {
        return std::make_unique<FlowPing>(address, _online);
    }

  private:
    const bool* _online;
};

// The registry as the flow sees it: which keys are open.
class ListedScreens final : public IGameScreens {
  public:
    std::vector<UIList> open;
    bool Has(UIList key) const { return std::find(open.begin(), open.end(), key) != open.end(); }

    void Init() override {}
    // Records the key but builds no object, so the caller gets null. A key that is already open is
    // not added twice, so one RemoveUI is enough to close it.
    platform::GameObject* SetUI(UIList key, platform::Transform*) override {
        if (!Has(key)) open.push_back(key);
        return nullptr;
    }
    // Removing a key that is not open changes nothing.
    void RemoveUI(UIList key) override { open.erase(std::remove(open.begin(), open.end(), key), open.end()); }
    bool CheckInstance(UIList key) override { return Has(key); }
    // Code that waits for a screen to finish goes straight on.
    bool IsDone(UIList) override { return true; }
    void HomingCashToCounter(platform::Transform*, int) override {}
};

class GameFlowTest : public TelemetryWorld {
  protected:
    // The members are already constructed when this body runs, so the services receive addresses
    // of live objects.
    GameFlowTest() {
        platform::BuildConfig::Override("Network", R"({"TimeStampBaseUrl": ""})");
        platform::Service<IPingFactory>::Install(&network);
        AdNetwork::Install(&ads);
        FreshLaunch();
    }
    ~GameFlowTest() override {
        // Game objects go first, while the services they may call during teardown are still
        // installed. The fakes are then unhooked before the members they point to are destroyed.
        engine.DestroyAll();
        GameBoot::Shutdown();
        platform::Service<IGameScreens>::Uninstall(&screens);
        AdNetwork::Install(nullptr);
        NetworkCheck::ResetState();
        platform::BuildConfig::ClearOverrides();
    }

    // What a new process starts from (the store in `disk` survives).
    void FreshLaunch() {
        // All launches of a test run share one process, so statics that a real restart would clear
        // must be put back by hand. A new static that the flow reads at launch belongs in this
        // list too.
        run::LaunchEnvironment::ForgetRecords();
        CoreController::ResetLaunch();
        UIOffline::IsOnline = false;
        GameController::_stageOrder.clear();
        NetworkCheck::ResetState();
        platform::Service<IPingFactory>::Install(&network);
        platform::Input::Reset();
        // Gives the fixed touch points a known screen: x 540 is the middle of 1080.
        platform::Input::SetScreenSize(1080, 1920);
        AnalyticsManager::SetService(service);
        // After InstallScreens() and Shutdown() this slot is empty, so the listed screens have to
        // be installed again for the next launch.
        platform::Service<IGameScreens>::Install(&screens);
    }
    // Tears the old launch down in the same order as the destructor. It does not boot, so a test
    // can still change and save records before calling Boot().
    void Relaunch() {
        engine.DestroyAll();
        GameBoot::Shutdown();
        TelemetryWorld::Relaunch();
        FreshLaunch();
    }
    bool IsOpen(UIList key) const { return screens.Has(key); }

    void Boot() {
        std::string error;
        GameBootOptions options;
        // Without the real screens the fixture's registry stays installed, which is what IsOpen()
        // reads.
        options.Screens = false;
        ASSERT_TRUE(GameBoot::Boot(engine, options, error)) << error;
    }
    // Steps until the game controller is in `state`, at most `seconds`.
    bool StepUntil(GameState state, float seconds = 10) {
        // The state is looked at before each step, so a state already reached costs no frame, and
        // once more after the last step. The null check covers frames in which no controller
        // exists.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (GameController::Inst() && GameController::Inst()->Current() == state) return true;
            StepFrames(1);
        }
        return GameController::Inst() && GameController::Inst()->Current() == state;
    }
    void Tap() {
        platform::Input::QueuePointer(platform::TouchPhase::Began, {540, 700});
        // Press and release are queued with frames between them, so the game sees them as separate
        // moments of one tap.
        StepFrames(2);
        platform::Input::QueuePointer(platform::TouchPhase::Ended, {540, 700});
        StepFrames(2);
    }
    // A failed ASSERT in here or in Boot() ends only that helper, so later failures in the same
    // test may just be a consequence.
    void ToPlay() {
        Boot();
        ASSERT_TRUE(StepUntil(GameState::Title));
        Tap();
        ASSERT_TRUE(StepUntil(GameState::Play, 1));
    }
    // The flow's events, loading steps as "Loading:<progress>".
    std::vector<std::string> FlowEvents() const {
        // Names are matched by substring and events outside the flow are dropped. A loading event
        // without a Progress parameter shows up as "Loading:?" instead of reading through null.
        std::vector<std::string> out;
        for (const auto& e : service->events) {
            std::string n = e.EventName;
            if (n.find("GameLoading") != std::string::npos) {
                const LogParam* p = Find(e, "Progress");
                out.push_back("Loading:" + (p ? p->Value : std::string("?")));
            } else {
                for (const char* k : {"Event_0030_HomeDisplay", "Event_0040_1stPlay", "Event_StageStart"})
                    if (n.find(k) != std::string::npos) out.push_back(k);
            }
        }
        return out;
    }
    // Counts events whose name contains `name`, so a short fragment would also count longer names
    // that include it.
    int Count(const char* name) const {
        int n = 0;
        for (const auto& e : service->events) n += e.EventName.find(name) != std::string::npos;
        return n;
    }

    // The connectivity gate as the game runs it: the real screens, the controller's check, the
    // offline screen's own try-again button pressed through the input.
    void BootWithScreens() {
        GameBootOptions options;
        std::string error;
        ASSERT_TRUE(GameBoot::Boot(engine, options, error)) << error;
        // The gate opens once the app controller has started up.
        for (int i = 0; i < 60 * 10 && !CoreController::IsInstInitialized(); ++i) StepFrames(1);
        // The loop above gives up after 600 frames, so a start-up that never finishes fails here
        // instead of hanging.
        ASSERT_TRUE(CoreController::IsInstInitialized());
    }
    UIOffline* OfflineScreen() const {
        // Null both without a UI manager and with the screen closed; the tests read either as "not
        // shown".
        UIManager* ui = UIManager::Inst();
        return ui ? ui->GetInstance<UIOffline>(UIList::Offline) : nullptr;
    }
    // Start also stands for "no controller yet".
    GameState State() const { return GameController::Inst() ? GameController::Inst()->Current() : GameState::Start; }
    void TapTryAgain() {
        UIOffline* screen = OfflineScreen();
        ASSERT_TRUE(screen && screen->_btnTryAgain);
        // The touch point is worked out from the button's present rectangle and converted to
        // screen coordinates, so the tap still lands if the layout moves.
        const platform::Vector2 at = platform::ui::Canvas::CanvasToScreen(
            screen->_btnTryAgain->gameObject()->GetComponent<platform::ui::RectTransform>()->GetCanvasRect().center());
        platform::Input::QueuePointer(platform::TouchPhase::Began, at);
        StepFrames(1);
        platform::Input::QueuePointer(platform::TouchPhase::Ended, at);
        StepFrames(1);
    }

    bool online = true;
    // Declared after `online`, whose address it keeps and passes on to each ping.
    FlowNetwork network{&online};
    FakeAdNetwork ads;
    ListedScreens screens;
};

TEST_F(GameFlowTest, AFirstLaunchReachesTitleAndTheFirstTouchStartsThePlay) {
    ToPlay();
    // The order matters, not just the presence: five loading steps, then the home display, then
    // the first-play event ahead of the stage start.
    const std::vector<std::string> expected = {"Loading:0",          "Loading:25",
                                               "Loading:50",         "Loading:75",
                                               "Loading:100",        "Event_0030_HomeDisplay",
                                               "Event_0040_1stPlay", "Event_StageStart"};
    EXPECT_EQ(FlowEvents(), expected);
    EXPECT_TRUE(IsOpen(GameUI::Coin) && IsOpen(GameUI::Title) && IsOpen(GameUI::Gaming));
    EXPECT_EQ(User::Data::SaveStageID, 0);
    ASSERT_TRUE(StageBase::Inst && StageBase::Inst->IsInitialized());

    // The booted shop is live: a drag walks the avatar.
    platform::Transform* avatar = StageBase::Inst->rf.Player->transform();
    const platform::Vector3 from = avatar->position();
    platform::Input::QueuePointer(platform::TouchPhase::Began, {540, 700});
    StepFrames(2);
    // The same Moved point is queued for 30 frames to keep the drag held, 200 units away from
    // where it began.
    for (int i = 0; i < 30; ++i) {
        platform::Input::QueuePointer(platform::TouchPhase::Moved, {540, 900});
        StepFrames(1);
    }
    platform::Input::QueuePointer(platform::TouchPhase::Ended, {540, 900});
    StepFrames(1);
    EXPECT_GT((avatar->position() - from).magnitude(), 0.5f);
}

TEST_F(GameFlowTest, ASecondLaunchKeepsTheLevels) {
    ToPlay();
    User::Data::SetLv(0, 5);
    // The quit message goes out before Relaunch() destroys the objects, so they are still there to
    // act on it.
    engine.SendApplicationQuit();
    Relaunch();
    Boot();
    ASSERT_TRUE(StepUntil(GameState::Title));
    EXPECT_EQ(User::Data::GetLv(0), 5);
    // A level list that grew or shrank through saving and loading would fail here.
    EXPECT_EQ(User::Data::Lv.size(), 5u);
}

TEST_F(GameFlowTest, RetryReloadsTheSceneWithAnInterstitialOnlyAtTheStageIdRuleAndKeepsTheCoins) {
    // Of the three rows, only stage id 1 at ratio 1 expects an interstitial; id 0 at ratio 1 and
    // id 3 at ratio 1.5 reload straight away.
    struct Case {
        int32_t stageID;
        float ratio;
        bool interstitial;
    } cases[] = {{1, 1, true}, {0, 1, false}, {3, 1.5f, false}};
    for (const Case& c : cases) {
        // The records are written between Relaunch() and ToPlay(), so the boot loads the stage id
        // of this case.
        Relaunch();
        User::Data::StageID = c.stageID;
        User::Data::SaveStageID = c.stageID;
        User::Data::StaticSave();
        ads.interstitialReady = true;
        ads.interstitialShows.clear();
        ToPlay();
        Const::GetCoin(Util::FloatInfinityNumber(1234.0f));
        // Read back instead of assumed to be 1234, because the store survives Relaunch() and may
        // bring coins from an earlier case.
        const float coins = Const::Coin.Value;
        // A handle, not an address: a new controller may take the old one's memory.
        const platform::Ref<GameController> before = GameController::Inst();
        Game::Inst()->rouletteRatio = c.ratio;
        before->ChangeSceneProcess();
        StepFrames(5);
        EXPECT_EQ(ads.interstitialShows.size(), c.interstitial ? 1u : 0u) << c.stageID;
        if (c.interstitial) {
            EXPECT_EQ(platform::Time::timeScale(), 0) << "the clock stands while the ad shows";
            // The fake does not close the ad by itself. Until this call the clock's scale stays at
            // 0.
            ads.InterstitialClosed.Invoke();
        }
        ASSERT_TRUE(StepUntil(GameState::Title, 10)) << c.stageID;
        EXPECT_FALSE(before) << "the scene was reloaded: the old controller is gone";
        EXPECT_FALSE(platform::Ref<GameController>(GameController::Inst()) == before);
        EXPECT_EQ(platform::Time::timeScale(), 1);
        EXPECT_EQ(Const::Coin.Value, coins);
    }
}

TEST_F(GameFlowTest, TheSkinViewOpenedFromPlayReturnsToPlayWithThePlayCamera) {
    ToPlay();
    GameController* gc = GameController::Inst();
    // Opening the skin view swaps the cameras, index 0 for play and index 1 for the skin view;
    // closing it must undo the swap and return to Play, not to Title.
    gc->SetActiveSkin(true);
    StepFrames(3);
    EXPECT_EQ(gc->Current(), GameState::Skin);
    EXPECT_TRUE(IsOpen(GameUI::Shop));
    EXPECT_FALSE(gc->VirturalCameraList[0]->activeSelf());
    EXPECT_TRUE(gc->VirturalCameraList[1]->activeSelf());
    gc->SetActiveSkin(false);
    StepFrames(3);
    EXPECT_EQ(gc->Current(), GameState::Play);
    EXPECT_FALSE(IsOpen(GameUI::Shop));
    EXPECT_TRUE(IsOpen(GameUI::Title));
    EXPECT_TRUE(gc->VirturalCameraList[0]->activeSelf());
    EXPECT_FALSE(gc->VirturalCameraList[1]->activeSelf());
    StepFrames(2);
    // The active flags above show only which camera objects are on. This checks which one the
    // brain has really picked, after two more frames to let it choose.
    EXPECT_EQ(gc->Brain()->Active(), gc->VCamList()[0].get());
}

TEST_F(GameFlowTest, OnlineWithinTheTimeOutShowsNoScreenAndTheStartUpGoesOnAtOnce) {
    online = false;
    BootWithScreens();
    StepSeconds(1);
    // "Loading:50" serves as the mark for having passed the gate: it must be missing after one
    // second offline and present within ten frames of the first answer.
    auto pastTheGate = [this] {
        const std::vector<std::string> events = FlowEvents();
        return std::find(events.begin(), events.end(), "Loading:50") != events.end();
    };
    EXPECT_FALSE(pastTheGate());
    online = true;
    StepFrames(10);
    EXPECT_TRUE(pastTheGate()) << "the start-up goes on as soon as the probe answers";
    bool everShown = false;
    // Looks at every frame, because a screen that opened and closed again in between would escape
    // a single check at the end.
    for (int i = 0; i < 60 * 10; ++i) {
        StepFrames(1);
        everShown = everShown || OfflineScreen();
    }
    EXPECT_EQ(State(), GameState::Title);
    EXPECT_FALSE(everShown);
    EXPECT_TRUE(UIOffline::IsOnline);
}

// The times add up from the boot: no screen after 2.5 s, the screen up at 3.5 s, and still no
// start-up at 10 s. Coming back online releases the start-up but not the screen, which only a tap
// closes.
TEST_F(GameFlowTest, BackOnlineByItselfTheStartUpGoesOnAndTheScreenStaysUntilTheNextTap) {
    online = false;
    BootWithScreens();
    StepSeconds(2.5f);
    EXPECT_EQ(State(), GameState::Start);
    EXPECT_EQ(OfflineScreen(), nullptr);
    StepSeconds(1.0f);
    ASSERT_NE(OfflineScreen(), nullptr) << "offline for 3 s: the screen covers the game";
    StepSeconds(6.5f);
    EXPECT_EQ(State(), GameState::Start) << "no start-up while offline";

    online = true;
    ASSERT_TRUE(StepUntil(GameState::Title, 15)) << "the start-up goes on behind the screen";
    StepSeconds(5);
    ASSERT_NE(OfflineScreen(), nullptr) << "the screen stays until the player taps try again";
    TapTryAgain();
    StepFrames(3);
    EXPECT_EQ(OfflineScreen(), nullptr);
    EXPECT_EQ(State(), GameState::Title) << "the tap on the screen did not start a play";

    // Offline again in the middle of a launch: the play-time check reopens the screen.
    online = false;
    // Steps up to 2400 frames and stops as soon as the screen appears, so the test does not depend
    // on the exact moment of the check.
    for (int i = 0; i < 60 * 40 && !OfflineScreen(); ++i) StepFrames(1);
    ASSERT_NE(OfflineScreen(), nullptr);
    online = true;
    StepSeconds(2);
    ASSERT_NE(OfflineScreen(), nullptr);
    TapTryAgain();
    StepFrames(3);
    EXPECT_EQ(OfflineScreen(), nullptr);
}

TEST_F(GameFlowTest, TryAgainWhileOfflineKeepsOneCheckAndWaitsAsLongAsItTakes) {
    online = false;
    BootWithScreens();
    StepSeconds(3.5f);
    UIOffline* screen = OfflineScreen();
    ASSERT_NE(screen, nullptr);
    // Two taps while offline must leave one check running, which closes the screen once the
    // network answers. No further tap is needed then, unlike when the connection returns before
    // the first tap.
    TapTryAgain();
    TapTryAgain();
    EXPECT_TRUE(screen->IsChecking());
    StepSeconds(30);
    // Comparing pointers shows it is the same screen, not one that was closed and opened again.
    EXPECT_EQ(OfflineScreen(), screen) << "still offline: one screen, still up";
    EXPECT_FALSE(UIOffline::IsOnline);
    EXPECT_EQ(State(), GameState::Start);
    online = true;
    StepFrames(5);
    EXPECT_EQ(OfflineScreen(), nullptr) << "the tap's check closes the screen once online";
    EXPECT_TRUE(StepUntil(GameState::Title, 15));
}

TEST_F(GameFlowTest, InterstitialsComeEveryMinuteOfGameTimeAndTheClockStandsWhileOneShows) {
    ads.interstitialReady = true;
    ToPlay();
    // The stage's minute started when it was built, a few seconds before the play.
    StepSeconds(50);
    EXPECT_TRUE(ads.interstitialShows.empty());
    // Steps one frame at a time so that `shownAt` below is the clock at the frame the ad appeared.
    // The limit is 900 frames.
    for (int i = 0; i < 60 * 15 && ads.interstitialShows.empty(); ++i) StepFrames(1);
    ASSERT_EQ(ads.interstitialShows.size(), 1u);
    EXPECT_EQ(Count("Event_1000_INTStart"), 1);
    // Ten seconds of ad: the game clock does not move.
    const double shownAt = platform::Time::timeAsDouble();
    // These ten seconds of frames pass with the clock at scale 0, so game time must still equal
    // `shownAt`.
    StepSeconds(10);
    EXPECT_EQ(platform::Time::timeAsDouble(), shownAt);
    ads.InterstitialClosed.Invoke();
    StepFrames(2);
    EXPECT_EQ(Count("Event_1010_INTComp"), 1);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    // The next minute counts game time only, without the ad's ten seconds.
    while (platform::Time::timeAsDouble() < shownAt + 59.5) StepFrames(1);
    // At 59.5 s of game time after the first ad there is still only one; the next second crosses
    // the 60 s mark and brings the second.
    EXPECT_EQ(ads.interstitialShows.size(), 1u);
    StepSeconds(1);
    EXPECT_EQ(ads.interstitialShows.size(), 2u);
}

TEST_F(GameFlowTest, NoInterstitialComesWhenTheNetworkHasNoFill) {
    ads.interstitialReady = false;
    ToPlay();
    // 125 s covers two one-minute marks, so both attempts must pass without an ad, a start event
    // or a pause.
    StepSeconds(125);
    EXPECT_TRUE(ads.interstitialShows.empty());
    EXPECT_EQ(Count("Event_1000_INTStart"), 0);
    EXPECT_EQ(platform::Time::timeScale(), 1);
}

// The retry builds a new controller within the same launch, and FreshLaunch() is not called, so
// the first-play mark has to survive the reload. Two stage starts therefore go with one first
// play.
TEST_F(GameFlowTest, OnlyTheFirstPlayOfALaunchCountsAsTheFirstPlay) {
    ToPlay();
    GameController::Inst()->ChangeSceneProcess();  // stage id 0: no interstitial
    ASSERT_TRUE(StepUntil(GameState::Title, 10));
    Tap();
    ASSERT_TRUE(StepUntil(GameState::Play, 1));
    EXPECT_EQ(Count("Event_0040_1stPlay"), 1);
    EXPECT_EQ(Count("Event_StageStart"), 2);
}

TEST_F(GameFlowTest, TheAdGateAnswersOnceAndKeepsTheClockPausedAsLongAsAnyAdHoldsIt) {
    ToPlay();
    CoreController* core = CoreController::Inst();

    // Nothing ready: false before the call returns, no pause, no events.
    ads.interstitialReady = false;
    std::vector<bool> answers;
    core->ShowInterstitialVideo([&](bool ok) { answers.push_back(ok); }, "", {});
    // Checked without stepping a frame, so the answer must have come during the call itself, and
    // just once.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_EQ(Count("Event_1000_INTStart"), 0);

    // A rewarded video holds the clock; an interstitial inside it leaves it held.
    ads.rewardedAvailable = true;
    // Starts at -1 so that reading 0 later proves the callback ran while the clock was held.
    float scaleInRewardCallback = -1;
    core->ShowRewardedVideo([&](bool) { scaleInRewardCallback = platform::Time::timeScale(); }, "", {});
    EXPECT_EQ(platform::Time::timeScale(), 0);
    ads.interstitialReady = true;
    float scaleInIntCallback = -1;
    core->ShowInterstitialVideo(
        [&](bool ok) {
            scaleInIntCallback = platform::Time::timeScale();
            answers.push_back(ok);
        },
        "", {});
    StepFrames(2);
    // The ad manager shows one full-screen ad at a time: the second answers false and releases
    // only its own pause.
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(scaleInIntCallback, 0);
    EXPECT_EQ(platform::Time::timeScale(), 0) << "the rewarded video still holds the clock";
    // Closing the rewarded video lets go of the last hold, so its callback must still see scale 0
    // and the clock runs again afterwards.
    ads.RewardedVideoClosed.Invoke();
    StepFrames(3);
    EXPECT_EQ(scaleInRewardCallback, 0) << "the callback runs before the clock is released";
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_EQ(Count("Event_1050_RWDStart"), 1);
    EXPECT_EQ(Count("Event_1060_RWDComp"), 1);
}

TEST_F(GameFlowTest, PlayTimeIsLoggedOncePerIntervalEvenAfterALongFrame) {
    ToPlay();
    const int before = Count("Event_1150_PlayTime");
    const int32_t id = Const::Session::CheckedPlayTimeID;
    StepFrames(1, 95.0f);  // three marks crossed in one frame
    // The long frame logs a single event although three marks were passed. The counter gets three
    // more frames to arrive at id + 3, and another three show that it stays there.
    EXPECT_EQ(Count("Event_1150_PlayTime"), before + 1);
    StepFrames(3);
    EXPECT_EQ(Const::Session::CheckedPlayTimeID, id + 3);
    StepFrames(3);
    EXPECT_EQ(Const::Session::CheckedPlayTimeID, id + 3);
}

TEST_F(GameFlowTest, TheRemoteStageOrderPicksTheStageAndAPieceThatIsNoNumberFallsBack) {
    EXPECT_EQ(GameController::ParseStageOrder("3,x,1"), (std::vector<int32_t>{3, -1, 1}));
    AssetContainer three;
    three.StageList.resize(3);
    // `three` lives on this function's stack, so the static pointer must be put back before the
    // test ends. The loop uses EXPECT and not ASSERT so that a failing case still reaches the
    // restore.
    AssetContainer* saved = AssetContainer::Inst;
    AssetContainer::Inst = &three;
    GameController::_stageOrder = {3, -1, 1};
    GameController* gc = Make("gc")->AddComponent<GameController>();
    struct Case {
        int32_t stageID, expected;
    } cases[] = {{0, 3}, {1, 1}, {2, 1}, {4, 1}};
    // With the order {3, -1, 1}, id 0 takes the first entry, 3. Id 1 meets the -1 and ends at 1,
    // id 2 reads 1 directly, and id 4, beyond the three entries, also ends at 1.
    for (const Case& c : cases) {
        User::Data::StageID = c.stageID;
        EXPECT_EQ(gc->GetStageID(), c.expected) << c.stageID;
    }
    AssetContainer::Inst = saved;
}

TEST_F(GameFlowTest, PausingTheAppSavesTheRecordsAndLogsTheTaps) {
    ToPlay();
    Const::GetCoin(Util::FloatInfinityNumber(77.0f));
    // No quit message follows: the pause alone has to save the coins, log the event and set the
    // tap count back to 0.
    engine.SendApplicationPause(true);
    EXPECT_EQ(Count("Event_AppQuit"), 1);
    EXPECT_EQ(Const::Session::TapCount, 0);
    Relaunch();
    Boot();
    ASSERT_TRUE(StepUntil(GameState::Title));
    // At least 77, not exactly, since the balance may hold other coins besides these.
    EXPECT_GE(Const::Coin.Value, 77.0f);
}

TEST_F(GameFlowTest, WithTheRealScreensTheTitleAndTheCoinCounterOpen) {
    GameBootOptions options;
    std::string error;
    ASSERT_TRUE(GameBoot::Boot(engine, options, error)) << error;
    ASSERT_TRUE(StepUntil(GameState::Title));
    StepFrames(2);
    ASSERT_NE(UIManager::Inst(), nullptr);
    EXPECT_TRUE(UIManager::Inst()->isInitialized());
    // The real registry is installed here, so the question goes to UIManager; the fixture's list
    // would not see these screens.
    EXPECT_TRUE(UIManager::Inst()->CheckInstance(UIList::Coin));
    EXPECT_TRUE(UIManager::Inst()->CheckInstance(UIList::Title));
    Tap();
    EXPECT_TRUE(StepUntil(GameState::Play, 1));
}

TEST_F(GameFlowTest, ShutdownUninstallsTheBootsServicesAndLeavesTheTestsOwn) {
    GameBootOptions options;
    options.Screens = false;
    std::string error;
    ASSERT_TRUE(GameBoot::Boot(engine, options, error)) << error;
    EXPECT_NE(platform::Service<ICommonServices>::Get(), nullptr);
    EXPECT_NE(platform::Service<IVideoAds>::Get(), nullptr);
    EXPECT_NE(platform::Service<IPlayState>::Get(), nullptr);
    EXPECT_EQ(platform::Service<IGameScreens>::Get(), &screens);  // without screens, the test's stays
    EXPECT_EQ(platform::Service<IScreenHost>::Get(), nullptr);
    // Installed by hand after a boot without screens, which shows that Shutdown() also clears
    // services added later.
    GameBoot::InstallScreens();
    EXPECT_NE(platform::Service<IGameScreens>::Get(), &screens);
    EXPECT_NE(platform::Service<IScreenHost>::Get(), nullptr);
    EXPECT_NE(platform::Service<platform::IHaptics>::Get(), nullptr);
    EXPECT_NE(platform::Service<platform::ui::IClickSound>::Get(), nullptr);

    engine.DestroyAll();
    // The fixture's destructor calls DestroyAll() and Shutdown() again, so both must cope with a
    // second run.
    GameBoot::Shutdown();
    EXPECT_EQ(platform::Service<ICommonServices>::Get(), nullptr);
    EXPECT_EQ(platform::Service<IVideoAds>::Get(), nullptr);
    EXPECT_EQ(platform::Service<IPlayState>::Get(), nullptr);
    // The slot ends up empty: Shutdown() removes the boot's screens but does not bring back the
    // test's registry that they replaced.
    EXPECT_EQ(platform::Service<IGameScreens>::Get(), nullptr);
    EXPECT_EQ(platform::Service<IScreenHost>::Get(), nullptr);
    EXPECT_EQ(platform::Service<platform::IHaptics>::Get(), nullptr);
    EXPECT_EQ(platform::Service<platform::ui::IClickSound>::Get(), nullptr);
    EXPECT_EQ(platform::Service<IPingFactory>::Get(), &network);  // the test's own
}

}  // namespace
