/*
 * Runs one stage of play from loading to scene reload. StartSequence, a coroutine, passes the
 * online gate, reads remote values, prepares the stage and then puts the state machine in Title;
 * from there UpdateState polls flags on the shared Game object every frame and moves between
 * states. Touches, screens and result coroutines mostly set flags such as IsGameStart or
 * _isEndResult, which UpdateState turns into transitions. End saves the user data and reloads the
 * active scene, while Reset runs the start-up again in place.
 */
#include "flow/GameController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "effects/EffectManager.h"
#include "flow/CoreController.h"
#include "framework/KestoCommon.h"
#include "framework/LoadingManager.h"
#include "numbers/FloatInfinityNumber.h"
#include "persistence/AssetContainer.h"
#include "persistence/ParameterContainer.h"
#include "persistence/UserData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "play/Const.h"
#include "play/Game.h"
#include "screens/UIOffline.h"
#include "shop/StageBase.h"
#include "shop/TouchController.h"
#include "telemetry/AdsManager.h"
#include "telemetry/AppOpenAdManager.h"
#include "telemetry/AppReview.h"
#include "telemetry/FirebaseRemoteConfigController.h"
#include "telemetry/YarrowLog.h"

namespace {

// Falls back to a one-second blend when no ParameterContainer is installed.
float CameraBlendTime() {
    return ParameterContainer::Inst ? ParameterContainer::Inst->GameSetting.CameraBlendTime : 1.0f;
}

void Send(LogKey key, const std::string& route) { YarrowLog::Send(key, Game::Inst()->GetPlayData(route)); }

}  // namespace

void GameController::Awake() {
    _inst = this;
    _brain = MainCameraRig ? MainCameraRig : &_ownRig;
}

// _started lets the start-up run from here only once, so disabling and enabling the component
// again does not launch a second StartSequence.
void GameController::OnEnable() {
    if (_started) return;
    _started = true;
    StartCoroutine(StartSequence(this));
}

// The touch handler holds a raw pointer to this controller, so it has to be removed before the
// object goes. _inst is cleared only if it still points here, because another controller's Awake
// may already have replaced it.
void GameController::OnDestroy() {
    if (_touchSubscribed && TouchController::Inst) TouchController::Inst->OnTouchStart.Remove(_touchToken);
    _touchSubscribed = false;
    if (_inst.get() == this) _inst = nullptr;
}

// The controller can be destroyed during a wait, so self is tested after a wait before it is used
// again. No test follows the online wait because the next call, the remote config's Initialize, is
// static and does not touch self.
platform::Co GameController::StartSequence(platform::Ref<GameController> self) {
    self->State.isDebug = true;
    co_await platform::WaitUntil([] { return CoreController::IsInstInitialized(); });
    if (!self) co_return;
    self->OfflineCheck();
    co_await platform::WaitUntil([] { return UIOffline::IsOnline; });
    co_await FirebaseRemoteConfigController::Initialize();
    if (!self) co_return;
    self->InitRemoteValues();
    co_await CoreController::WaitInitialized();
    if (!self) co_return;

    IGameScreens::Open(GameUI::Coin);
    // The rig is chosen again because MainCameraRig may have been set since Awake.
    // ResetCameraStack comes after this line so that the core's MainCamera, when there is one,
    // takes precedence.
    self->_brain = MainCameraRig ? MainCameraRig : &self->_ownRig;
    self->ResetCameraStack();
    self->SetArthoWidth(5);
    YarrowLog::Send(LogKey::Event_GameLoading_050);

    // A differing SaveStageID means the player has moved to another stage since the last save made
    // here, so the three levels and start levels go back to 1. Once the ids match, starting the
    // same stage again keeps the levels.
    if (User::Data::SaveStageID != User::Data::StageID) {
        User::Data::SaveStageID = User::Data::StageID;
        User::Data::Lv = {1, 1, 1};
        User::Data::StartLv = {1, 1, 1};
        Const::SaveCoin();
        User::Data::StaticSave();
    }
    User::Data::CheckContainValue();
    YarrowLog::Send(LogKey::Event_GameLoading_075);

    // Play begins with the first touch outside the UI. The token is kept so that either that touch
    // or OnDestroy can take the handler off again.
    if (TouchController* tc = TouchController::Inst) {
        GameController* raw = self.get();
        self->_touchToken = tc->OnTouchStart.Add([raw](const TouchInfo& e) { raw->OnTouchStartForGame(e); });
        self->_touchSubscribed = true;
    }
    // ResetParam must precede CreateStage: it resets Game, and CreateStage then writes StageName
    // into it. A StageBase already present among this object's children is adopted, so CreateStage
    // only initialises it.
    self->ResetParam();
    if (!self->_stage) self->_stage = self->gameObject()->GetComponentInChildren<StageBase>();
    self->CreateStage();
    self->ActiveVirtualCamera(0);
    self->ShowAppOpenAd(true);

    // If a loading screen is still up, its closing is awaited first, so the banner and the Title
    // state come after it.
    KestoCommon* common = KestoCommon::Inst();
    if (common && common->LoadingManager && common->LoadingManager->IsLoading()) {
        co_await common->LoadingManager->EndChangeScene(0.5f);
        if (!self) co_return;
    }
    if (AdsManager* ads = AdsManager::Inst()) ads->ShowBannerAds();
    YarrowLog::Send(LogKey::Event_GameLoading_100);
    self->State.Change(GameState::Title);
    YarrowLog::Send(LogKey::Event_0030_HomeDisplay);

    // True for stage numbers ending in 4, such as 4, 14 and 24.
    if (User::Data::StageNo() % 10 == 4) AppReview::Request();
    if (AdsManager* ads = AdsManager::Inst()) ads->LoadRewardedVideo();
}

// A touch on the UI is ignored and leaves the handler in place. The first other touch removes it
// and fires OnStartGame, whose handler from ResetParam sets IsGameStart; the Title state sees that
// flag in UpdateState and switches to Play.
void GameController::OnTouchStartForGame(const TouchInfo& e) {
    if (e.isTouchUI) return;
    if (TouchController::Inst) TouchController::Inst->OnTouchStart.Remove(_touchToken);
    _touchSubscribed = false;
    Game::Inst()->OnStartGame.Invoke();
}

void GameController::GameStart() { Game::Inst()->IsGameStart = true; }

// Game::Reset comes first so that the stage id and the OnStartGame handler are set on the fresh
// state. The handler captures a Ref and does nothing once the controller is gone. Clearing
// _isEndResult keeps a later Result state from ending at once.
void GameController::ResetParam() {
    Game::Reset();
    Game::Inst()->StageID = User::Data::StageID;
    platform::Ref<GameController> self = this;
    Game::Inst()->OnStartGame.Add([self] {
        if (self) self->GameStart();
    });
    _isEndResult = false;
    if (ResetParamEvent) ResetParamEvent();
    ActiveVirtualCamera(0);
}

void GameController::OfflineCheck() {
    // One check at a time: the play-time tick may ask again while the gate is still waiting.
    if (platform::Scheduler::Current().IsRunning(_checkRun)) return;
    platform::Ref<GameController> self = this;
    _checkRun = StartCoroutine(UIOffline::CheckFlow(
        this, kOfflineTimeout,
        [self] {
            if (self) self->OpenOfflineScreen();
        },
        nullptr));
}

// The offline screen covers the game until a try-again tap finds the device online; a device
// that comes back by itself lets the start-up go on behind it.
void GameController::OpenOfflineScreen() {
    // Without a safe area the parent stays null and the screen is opened with no parent given.
    platform::Transform* parent = nullptr;
    if (KestoCommon* c = KestoCommon::Inst())
        if (c->SafeAreaFrontSplashRtr) parent = c->SafeAreaFrontSplashRtr->transform();
    platform::GameObject* screen = IGameScreens::Open(GameUI::Offline, parent);
    UIOffline* offline = screen ? screen->GetComponent<UIOffline>() : nullptr;
    if (!offline) return;
    platform::Ref<GameController> self = this;
    // The try-again path asks for the ad with false, so it can show only if start-up has already
    // made its own attempt without showing one.
    offline->Activate([self] {
        IGameScreens::Remove(GameUI::Offline);
        if (self) self->ShowAppOpenAd(false);
    });
}

// Requests the app-open ad at most once while IsOpenAdsShown stays set. Start-up passes true,
// which marks the best moment as reached; a call with false before that does nothing. With the
// remote switch off the method returns before marking anything. The shown flag is set before the
// coroutine starts, so a second call cannot start another.
void GameController::ShowAppOpenAd(bool isBestTiming) {
    if (!FirebaseRemoteConfigController::Values.IsStartupAdsActive) return;
    if (isBestTiming) Const::Session::IsTriedOpenAdsAtBestTiming = true;
    if (!Const::Session::IsOpenAdsShown && Const::Session::IsTriedOpenAdsAtBestTiming) {
        Const::Session::IsOpenAdsShown = true;
        StartCoroutine(AppOpenAdManager::ShowBootAdsCoroutine());
    }
}

// Keeps one entry per comma-separated piece, so positions still line up with stage indices. "3,
// x,,7" gives 3, -1, -1, 7: "x" and the empty piece do not parse. A piece with trailing
// characters, such as "5a", also gives -1 because parsing must reach its end. Empty text yields a
// single -1.
std::vector<int32_t> GameController::ParseStageOrder(const std::string& text) {
    std::vector<int32_t> out;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string piece =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Spaces around a piece are the designer's formatting, not part of the number.
        size_t b = piece.find_first_not_of(" \t"), e = piece.find_last_not_of(" \t");
        piece = b == std::string::npos ? "" : piece.substr(b, e - b + 1);
        int32_t value = -1;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (ec != std::errc() || ptr != piece.data() + piece.size() || piece.empty()) value = -1;
        out.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void GameController::InitRemoteValues() {
    FirebaseRemoteConfigController::AddAnalyticsParams();
    _stageOrder = ParseStageOrder(FirebaseRemoteConfigController::Values.StageOrder);
}

// Maps the ever-growing StageID to a slot and then through the remote order. With 5 stages,
// StageID 7 gives slot 2, and -1 gives (-1 + 5) % 5 = 4. A negative or absent order entry leaves
// the slot itself as the answer. An order entry is returned unwrapped, so it may exceed the stage
// list.
int32_t GameController::GetStageID() const {
    const int32_t count =
        AssetContainer::Inst ? static_cast<int32_t>(AssetContainer::Inst->StageList.size()) : 0;
    if (count <= 0) return 0;
    int32_t i = ((User::Data::StageID % count) + count) % count;
    if (i < static_cast<int32_t>(_stageOrder.size()) && _stageOrder[i] >= 0) return _stageOrder[i];
    return i;
}

// Reuses _stage when one is set, so an in-place restart only calls Init again. Otherwise it
// instantiates the chosen prefab under WorldBg.
void GameController::CreateStage() {
    if (!_stage) {
        AssetContainer* ac = AssetContainer::Inst;
        if (ac && !ac->StageList.empty()) {
            const int32_t n = static_cast<int32_t>(ac->StageList.size());
            // Wrapped a second time because the remote order can name an index past the list: 12
            // with 5 stages becomes 2.
            const int32_t id = ((GetStageID() % n) + n) % n;
            if (platform::GameObject* obj = AssetContainer::Create(ac->StageList[id], WorldBg.get(), "stage"))
                _stage = obj->GetComponent<StageBase>();
        }
    }
    if (!_stage) {
        platform::Debug::LogError("GameController: no stage to start");
        return;
    }
    _stage->Init();
    Game::Inst()->StageName = _stage->gameObject()->name;
}

void GameController::ReplaceStage() {
    RemoveStage();
    CreateStage();
}

// Clearing _stage is what makes the CreateStage in ReplaceStage build a new object instead of
// initialising the old one.
void GameController::RemoveStage() {
    if (_stage) platform::Destroy(_stage->gameObject());
    _stage = nullptr;
}

// Built on the first call and cached, so later changes to VirturalCameraList are not picked up.
// Empty slots and objects without a camera stay as null entries to keep the indices equal; callers
// must check for null.
const std::vector<platform::Ref<platform::VirtualCamera>>& GameController::VCamList() {
    if (!_vcamListBuilt) {
        _vcamListBuilt = true;
        for (auto& obj : VirturalCameraList)
            _vcamList.emplace_back(obj ? obj->GetComponent<platform::VirtualCamera>() : nullptr);
    }
    return _vcamList;
}

// Records the id and uses the configured blend time. The overload with an explicit time does not
// update _currentVCamID.
void GameController::ActiveVirtualCamera(int32_t id) {
    _currentVCamID = id;
    ActiveVirtualCamera(id, CameraBlendTime());
}

// Activates the object at id and deactivates the others; an id outside the list therefore turns
// them all off.
void GameController::ActiveVirtualCamera(int32_t id, float time) {
    for (size_t i = 0; i < VirturalCameraList.size(); ++i)
        if (VirturalCameraList[i]) VirturalCameraList[i]->SetActive(static_cast<int32_t>(i) == id);
    if (_brain) _brain->SetDefaultBlend(time);
}

// True means only that id is in range. vcam can still be null for an empty slot, which is why
// SetFollowTarget tests both.
bool GameController::TryGetVCam(int32_t id, platform::VirtualCamera*& vcam) {
    const auto& list = VCamList();
    if (id >= 0 && id < static_cast<int32_t>(list.size())) {
        vcam = list[id].get();
        return true;
    }
    vcam = nullptr;
    return false;
}

void GameController::SetFov(float verticalFov) {
    for (auto& cam : VCamList()) {
        if (!cam) continue;
        platform::Lens lens = cam->Lens;
        lens.FieldOfView = verticalFov;
        lens.OrthographicSize = 10;
        lens.NearClipPlane = 0.1f;
        lens.FarClipPlane = 5000;
        lens.Dutch = 0;
        cam->Lens = lens;
    }
}

void GameController::SetFollowTarget(int32_t id, platform::Transform* target) {
    platform::VirtualCamera* cam = nullptr;
    if (!TryGetVCam(id, cam) || !cam) return;
    cam->Follow = target;
    cam->LookAt = target;
}

// Derives the orthographic size from the screen's aspect so the given width fits: on 1080 x 1920
// with width 5, 1920 / 1080 * 5 is about 8.89. The remaining lens values are copied from camera 0,
// so nothing happens without it. The size check also prevents a division by zero.
void GameController::SetArthoWidth(float width) {
    const auto& list = VCamList();
    if (list.empty() || !list[0]) return;
    const int w = platform::Input::screenWidth(), h = platform::Input::screenHeight();
    if (w <= 0 || h <= 0) return;
    const platform::Lens first = list[0]->Lens;
    for (auto& cam : list) {
        if (!cam) continue;
        platform::Lens lens = cam->Lens;
        lens.OrthographicSize = static_cast<float>(h) / static_cast<float>(w) * width;
        lens.FieldOfView = first.FieldOfView;
        lens.NearClipPlane = first.NearClipPlane;
        lens.FarClipPlane = first.FarClipPlane;
        lens.Dutch = first.Dutch;
        cam->Lens = lens;
    }
}

void GameController::ResetCameraStack() {
    // The engine draws one picture through the brain; the overlay cameras only need to exist.
    if (CoreController* core = CoreController::Inst(); core && core->MainCamera) _brain = core->MainCamera;
}

void GameController::GetCoin(float getCoin) { Const::GetCoin(Util::FloatInfinityNumber(getCoin)); }

// The text is only decoration: the coins are credited even when there is no EffectManager.
void GameController::GetCoinWithFlyText(float getCoin, platform::Vector3 canvasPos) {
    if (EffectManager* fx = EffectManager::Inst) {
        std::string text(1, '$');  // appended: GCC 12 misreads "$" + text as an overlapping copy
        text += Util::FloatInfinityNumber::ToSignificant(getCoin);
        fx->CreateFlyText(std::move(text), canvasPos, 0, 1);
    }
    GetCoin(getCoin);
}

// Grows with the square root of the reward, held between 10 and 200: 50 gives 7 and is raised to
// 10, 2500 gives 50, and 1000000 gives 1000 and is cut to 200. Comparing with 200 before the cast
// keeps a huge float from overflowing the int. Negative rewards count as 0.
int GameController::ParticleCount(float getCoin) {
    const float root = std::sqrt(std::max(getCoin, 0.0f));
    const int n = root >= 200 ? 200 : static_cast<int>(root);
    return std::clamp(n, 10, 200);
}

void GameController::GetCoinWithParticle(float getCoin, platform::Transform* canvasTr) {
    IGameScreens::HomingCash(canvasTr, ParticleCount(getCoin));
    GetCoin(getCoin);
}

// Needs the configured timing to match and rouletteRatio to be exactly 1 before the stage rule is
// asked. After a win without WillRetry, WinSequence has already raised StageID, so the rule sees
// the next stage.
bool GameController::IsInterstitialDue(const std::string& timing) {
    const RemoteConfigData& v = FirebaseRemoteConfigController::Values;
    if (v.InterstitialTiming != timing || Game::Inst()->rouletteRatio != 1.0f) return false;
    return v.IsInterstitialStage(User::Data::StageID);
}

void GameController::ChangeSceneProcess() {
    platform::Time::setTimeScale(1);
    if (IsInterstitialDue("SceneChange")) {
        if (CoreController* core = CoreController::Inst()) {
            // The reload waits for the callback and ignores its result, so the scene changes
            // whether the callback reports true or false.
            core->ShowInterstitialVideo([](bool) { ReloadScene(); }, std::string(), {});
            return;
        }
    }
    ReloadScene();
}

// Static, so the ad callback can run it without holding a controller. The scene change is started
// on the loading manager, not on this controller, which belongs to the scene being replaced.
void GameController::ReloadScene() {
    if (AdsManager* ads = AdsManager::Inst()) ads->HideBannerAds();
    KestoCommon* common = KestoCommon::Inst();
    LoadingManager* loading = common && common->LoadingManager ? common->LoadingManager.get() : nullptr;
    platform::Scene* active = platform::Engine::Current()->GetActiveScene();
    if (!loading || !active) {
        platform::Debug::LogError("ChangeSceneProcess: no loading manager or active scene");
        return;
    }
    loading->StartCoroutine(loading->BeginChangeScene(active->name, std::nullopt, 0.5f, true));
    loading->HideLoading();
}

void GameController::Update() {
    UpdateState();
    State.Update(platform::Time::deltaTime());
}

// Steps the rig only when it is the controller's own; a rig supplied from outside is not advanced
// here.
void GameController::LateUpdate() {
    if (_brain == &_ownRig) _ownRig.Update(platform::Time::deltaTime());
}

// One-time entry work sits behind IsFirst, while the flag checks are repeated each frame. Start
// does nothing here because StartSequence is what leaves it.
void GameController::UpdateState() {
    Game* game = Game::Inst();
    switch (State.Current()) {
        case GameState::Start:
            break;
        case GameState::Title: {
            if (State.IsFirst()) {
                IGameScreens::Open(GameUI::Title);
                IGameScreens::Open(GameUI::Gaming);
                Const::CoinRefresh.Invoke();
            }
            if (game->IsGameStart) {
                StartGame();
                // The post-increment counts this play and sends the first-play event only when the
                // count was 0 before it.
                if (Const::Session::PlayCount++ == 0) Send(LogKey::Event_0040_1stPlay, "StartGame");
                Send(LogKey::Event_StageStart, "StartGame");
            }
            if (_isActiveSkinView) State.Change(GameState::Skin);
            if (game->IsGameEnd) {
                IGameScreens::Remove(GameUI::Gaming);
                State.Change(GameState::End);
            }
            break;
        }
        case GameState::Skin: {
            if (State.IsFirst()) {
                if (BgTr) BgTr->SetActive(false);
                ActiveVirtualCamera(1, 0.5f);
                IGameScreens::Open(GameUI::Shop);
                IGameScreens::Remove(GameUI::Title);
                if (IGameScreens::IsOpen(GameUI::SuggestReward)) IGameScreens::Remove(GameUI::SuggestReward);
            }
            if (!_isActiveSkinView && State.IsOnce(1)) {
                ActiveVirtualCamera(0, 0);
                IGameScreens::Remove(GameUI::Shop);
                IGameScreens::Open(GameUI::Title);
                if (BgTr) BgTr->SetActive(true);
                // Prev returns to whichever state opened the skin view, Title or Play.
                State.Change(State.Prev());
            }
            break;
        }
        case GameState::Play: {
            if (_isActiveSkinView) State.Change(GameState::Skin);
            if (game->IsGameEnd) {
                // After a loss these screens stay open, since a revive goes back to Play and that
                // state does not open them again.
                if (game->IsWin) {
                    IGameScreens::Remove(GameUI::Title);
                    IGameScreens::Remove(GameUI::Gaming);
                }
                State.Change(GameState::Result);
                if (OnEndGame) OnEndGame();
                Send(LogKey::Event_2030_PlayData, "GameEnd");
            }
            break;
        }
        case GameState::Result: {
            // The chosen sequence runs beside the state machine and reports back through
            // _isEndResult, or changes the state itself on a revive or retry.
            if (State.IsFirst()) StartCoroutine(game->IsWin ? WinSequence(this) : FailSequence(this));
            if (_isEndResult) State.Change(GameState::End);
            break;
        }
        case GameState::Reset: {
            if (State.IsFirst()) {
                ResetParam();
                StartCoroutine(RestartSequence(this));
            }
            break;
        }
        case GameState::End: {
            if (State.IsFirst()) {
                YarrowLog::Send(LogKey::Event_ReturnHome);
                // Coins and user data are saved before the scene change is requested.
                Const::SaveCoin();
                User::Data::StaticSave();
                ChangeSceneProcess();
            }
            break;
        }
    }
}

// Suspends the calling sequence until the screen reports Done, then removes it. The caller reads
// the player's choice from Game afterwards.
platform::Co GameController::AwaitDispAndCloseUI(UIList key) {
    IGameScreens::Open(key);
    co_await platform::WaitUntil([key] { return IGameScreens::Done(key); });
    IGameScreens::Remove(key);
}

// Shows the goal effect, waits, then shows the result screen. StageID advances only after that
// screen closes, and not when WillRetry is set. This progress is recorded even if the controller
// has gone; only the end flag needs self.
platform::Co GameController::WinSequence(platform::Ref<GameController> self) {
    if (EffectManager* fx = EffectManager::Inst; fx && AssetContainer::Inst)
        if (platform::GameObject* goal = AssetContainer::Create(AssetContainer::Inst->Effect.Goal,
                                                                fx->EffectStage2D.get(), "goal effect"))
            platform::Destroy(goal, 2.0f);
    co_await platform::Wait(ParameterContainer::Inst ? ParameterContainer::Inst->GameSetting.ResultWinWaitTime
                                                     : 1.5f);
    Send(LogKey::Event_0100_StageClear, "DispResult");
    co_await AwaitDispAndCloseUI(GameUI::Result);
    if (!Game::Inst()->WillRetry) User::Data::StageID += 1;
    Const::Session::RetryCount = 0;
    if (self) self->_isEndResult = true;
}

// Offers the revive screen before the result. A revive resumes Play and skips both the result
// screen and the retry count. Otherwise RetryCount rises whether or not the player retries;
// IsRetry leads to Reset, anything else to End through _isEndResult.
platform::Co GameController::FailSequence(platform::Ref<GameController> self) {
    co_await platform::Wait(
        ParameterContainer::Inst ? ParameterContainer::Inst->GameSetting.ResultLoseWaitTime : 1.0f);
    Send(LogKey::Event_0110_Retry, "DispFail");
    co_await AwaitDispAndCloseUI(GameUI::Revive);
    if (!self) co_return;
    if (Game::Inst()->IsRevive) {
        self->Revive();
        Game::Inst()->IsRevive = false;
        co_return;
    }
    co_await AwaitDispAndCloseUI(GameUI::Result);
    if (!self) co_return;
    Const::Session::RetryCount += 1;
    if (Game::Inst()->IsRetry)
        self->State.Change(GameState::Reset);
    else
        self->_isEndResult = true;
}

void GameController::Revive() {
    // Must be cleared before Play resumes, or that state would see the game as ended and return to
    // Result.
    Game::Inst()->IsGameEnd = false;
    Game::Inst()->OnRevive.Invoke();
    State.Change(GameState::Play);
}

// Replays the start-up without reloading the scene, so the current stage object is kept and
// initialised again.
platform::Co GameController::RestartSequence(platform::Ref<GameController> self) {
    IGameScreens::Remove(GameUI::Result);
    co_await StartSequence(self);
    if (self) self->State.Change(GameState::Title);
}
