/*
 * Wires the game's layers together and builds its main scene. Boot gathers the stage data in one
 * static BootContent, installs the service adapters and hands the engine to AppLaunchScenes; the
 * installed scene service supplies the run-long objects and the game scene. The adapters keep no
 * state and look up the current controller or manager at each call, so they go on working across
 * scene reloads. Shutdown takes the wiring down before it frees the content, because global
 * pointers lead into it.
 */
#include "flow/GameBoot.h"

#include <memory>
#include <optional>

#include "content/ScreenTemplates.h"
#include "content/ShopCameras.h"
#include "content/ShopScene.h"
#include "effects/KestoEffectManager.h"
#include "flow/CoreController.h"
#include "flow/GameController.h"
#include "flow/IGameScreens.h"
#include "framework/AppLaunchScenes.h"
#include "framework/IAppScenes.h"
#include "framework/KestoCommon.h"
#include "framework/SoundManager.h"
#include "framework/SystemMessage.h"
#include "persistence/AssetContainer.h"
#include "persistence/ParameterContainer.h"
#include "platform/CameraRig.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/IHaptics.h"
#include "platform/Input.h"
#include "platform/Mat4.h"
#include "platform/NavGrid.h"
#include "platform/PhysicsWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IClickSound.h"
#include "screens/IScreenHost.h"
#include "screens/UIBase.h"
#include "screens/UICoin.h"
#include "screens/UIManager.h"
#include "shop/IPlayState.h"
#include "shop/StageBase.h"
#include "shop/TouchBase.h"
#include "sound/AudioManager.h"
#include "sound/SoundEffects.h"
#include "telemetry/AdNetwork.h"
#include "telemetry/AdsManager.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/AppOpenAdManager.h"
#include "telemetry/AttributionService.h"
#include "telemetry/IVideoAds.h"
#include "telemetry/LocalPushNotification.h"
#include "telemetry/SimulatedAdNetwork.h"
#include "telemetry/YarrowLog.h"

namespace {

// Owns what the running game reaches through global pointers: AssetContainer::Inst, the active
// NavGrid and, on request, the engine's physics. It lives on the heap so that those addresses hold
// when ownership moves from Boot into the static, and it must not be freed while they are in use.
struct BootContent {
    content::StageLayout layout;
    AssetContainer assets;
    std::unique_ptr<platform::NavGrid> grid;
    platform::PhysicsWorld physics;
    platform::Engine* ownPhysicsOn = nullptr;  // the engine stepping `physics`
    bool screens = true;
};

// Empty before the first successful Boot and again after Shutdown, so users test it before
// reading.
std::unique_ptr<BootContent>& Content() {
    static std::unique_ptr<BootContent> content;
    return content;
}

// Creates an object that survives scene loads, for managers that have to last the whole run.
platform::GameObject* Service(const char* name) {
    platform::GameObject* obj = platform::GameObject::Create(name);
    platform::DontDestroyOnLoad(obj);
    return obj;
}

void BuildMainGame(platform::Scene&) {
    BootContent* c = Content().get();
    if (!c) return;
    // Set on each build, so a rebuilt scene starts again from the booted assets and grid, whatever
    // was active before.
    AssetContainer::Inst = &c->assets;
    platform::NavGrid::SetActive(c->grid.get());

    // A boot without screens has no UIManager; the adapters that look for one then find null and
    // take their fallbacks.
    if (c->screens) {
        UIManager::Templates = ScreenTemplates::Map();
        UIManager::CreateInScene();
    }
    platform::GameObject* coreObj = platform::GameObject::Create("CoreController");
    CoreController* core = coreObj->AddComponent<CoreController>();
    // StartSequence copies this pointer into AssetContainer::Inst near its end. It is the
    // container already set above, so scene code can use the assets before the sequence gets that
    // far.
    core->_scriptableObjectData.ac = &c->assets;

    content::ShopScene scene = content::BuildShopScene(c->layout);
    const float w = static_cast<float>(platform::Input::screenWidth());
    const float h = static_cast<float>(platform::Input::screenHeight());
    // The aspect ratio is width over height, 1080 / 1920 = 0.5625 on the reference canvas. Where
    // the height is zero, as it may be without a window, 9:16 stands in and the division is
    // avoided.
    content::ShopCameras cams = content::SetUpShopCameras(scene, h > 0 ? w / h : 9.0f / 16.0f);

    platform::GameObject* gcObj = platform::GameObject::Create("GameController");
    GameController* gc = gcObj->AddComponent<GameController>();
    // The order sets the list positions: with both cameras present, play is at 0 and skin at 1.
    if (cams.Play) gc->VirturalCameraList.emplace_back(cams.Play->gameObject());
    if (cams.Skin) gc->VirturalCameraList.emplace_back(cams.Skin->gameObject());
    gc->_stage = scene.Stage;

    // A finger on a button is not a touch on the shop.
    platform::Engine::Current()->ForEachObject([](platform::GameObject* o) {
        // Done after the shop has been built, so that its pads exist to be found. A pad created
        // later does not get the test from this pass.
        if (auto* pad = o->GetComponent<TouchBase>()) pad->RaycastUI = &platform::ui::RaycastUI;
    });
}

// The services the boot installs: each answers through the instance of the layer above that owns
// the work, and keeps the caller's fallback while that instance is gone.

class CommonServices final : public ICommonServices {
  public:
    // The leading :: is needed here and below: inside this class the plain name means the method,
    // not the manager class.
    platform::Component* SoundManager() override { return ::SoundManager::Inst(); }
    platform::Component* AdsManager() override { return ::AdsManager::Inst(); }
    platform::Component* AnalyticsManager() override { return ::AnalyticsManager::Inst(); }
    // Without a manager no ad can be up, so the answer is false.
    bool IsAdShowing() override { return ::AdsManager::Inst() && ::AdsManager::Inst()->IsShowing(); }
    void UnloadSoundDataAll() override {
        if (::SoundManager* sm = ::SoundManager::Inst()) sm->UnloadSoundDataAll();
    }
    void InitializeAppOpenAds(std::function<void()> done) override {
        AppOpenAdManager::Initialize(std::move(done));
    }
    void ConnectAttribution() override { AttributionService::ConnectFromConfig(); }
    void RegisterNotificationChannel(const std::string& id, const std::string& name,
                                     const std::string& desc) override {
        LocalPushNotification::RegisterChannel(id, name, desc);
    }
    void ClearAllNotifications() override { LocalPushNotification::AllClear(); }
    void RequestNotificationPermission() override {
        // The request is a coroutine and needs an object to run on; without the common object it
        // is not made.
        if (KestoCommon* common = KestoCommon::Inst())
            common->StartCoroutine(LocalPushNotification::RequestPermission());
    }
    void SendLog(const std::string& keyName) override {
        // Names arrive as text from a layer that does not use LogKey. A name missing from the
        // table, or the Null key, is dropped without an event.
        const std::optional<LogKey> key = platform::ValueOf(LogKeyNames, keyName);
        if (key && *key != LogKey::Null) YarrowLog::Send(*key);
    }
    void SendDirectEvent(const std::string& name, const std::vector<KestoDirectLogParam>& params) override {
        ::AnalyticsManager* am = ::AnalyticsManager::Inst();
        if (!am) return;
        std::vector<LogParam> p;
        for (const auto& d : params) p.emplace_back(d.Name, d.Value);
        am->SendLogEvents(name, p);
    }
};

// Every full-screen ad goes through the app controller's gate.
class ControllerVideoAds final : public IVideoAds {
  public:
    void ShowRewardedVideo(Callback cb, std::string placement,
                           std::vector<Const::EventParam> param) override {
        CoreController* core = CoreController::Inst();
        // With no controller to pass the request to, the callback still gets its answer, false, so
        // a caller waiting for it can go on.
        if (!core) {
            if (cb) cb(false);
            return;
        }
        core->ShowRewardedVideo(std::move(cb), std::move(placement), ToLogParams(param));
    }
    void ShowInterstitialVideo(Callback cb) override {
        CoreController* core = CoreController::Inst();
        if (!core) {
            if (cb) cb(false);
            return;
        }
        // This interface carries no placement or parameters for interstitials, so the log gets an
        // empty placement and nothing else from the caller.
        core->ShowInterstitialVideo(std::move(cb), "", {});
    }
};

class ControllerPlayState final : public IPlayState {
  public:
    // Without a controller, as between two scenes, the game counts as not playing.
    bool IsPlaying() override {
        GameController* gc = GameController::Inst();
        return gc && gc->Current() == GameState::Play;
    }
};

class RegistryScreens final : public IGameScreens {
  public:
    void Init() override {
        if (UIManager* ui = UIManager::Inst()) ui->Init();
    }
    platform::GameObject* SetUI(UIList key, platform::Transform* parent) override {
        UIManager* ui = UIManager::Inst();
        return ui ? ui->setUI(key, parent) : nullptr;
    }
    void RemoveUI(UIList key) override {
        if (UIManager* ui = UIManager::Inst()) ui->removeUI(key);
    }
    bool CheckInstance(UIList key) override {
        UIManager* ui = UIManager::Inst();
        return ui && ui->CheckInstance(key);
    }
    bool IsDone(UIList key) override {
        UIManager* ui = UIManager::Inst();
        // Null both when there is no manager and when this screen is not open; either way IsDone
        // answers true and a waiting flow moves on.
        UIBase* screen = ui ? ui->GetInstance<UIBase>(key) : nullptr;
        // A screen that is gone or never reports cannot be waited for.
        return !screen || screen->IsDone();
    }
    // Coins earned with a flourish fly from where they were won into the counter's icon.
    void HomingCashToCounter(platform::Transform* from, int count) override {
        KestoEffectManager* fx = KestoEffectManager::Inst();
        UIManager* ui = UIManager::Inst();
        UICoin* coin = ui ? ui->GetInstance<UICoin>(UIList::Coin) : nullptr;
        // The flight needs the effect manager, an open coin screen and its icon as the target. If
        // one is missing, the call does nothing.
        if (fx && coin && coin->CoinIcon) fx->CreateHomingNormalCash(from, coin->CoinIcon.get(), count);
    }
};

class ControllerScreenHost final : public IScreenHost {
  public:
    void ChangeSceneProcess() override {
        if (GameController* gc = GameController::Inst()) gc->ChangeSceneProcess();
    }
    void SetActiveSkin(bool isActive) override {
        if (GameController* gc = GameController::Inst()) gc->SetActiveSkin(isActive);
    }
    void GetCoinWithParticle(float coin, platform::Transform* from) override {
        if (GameController* gc = GameController::Inst()) {
            gc->GetCoinWithParticle(coin, from);
        } else {
            // The amount must not be lost with the controller: it is credited directly, just
            // without the particles.
            Const::GetCoin(Util::FloatInfinityNumber(coin));
        }
    }
    // Projects a world point to pixels through the game camera. Each false return comes before
    // `screen` is written, so the caller's value is left as it was.
    bool WorldToScreen(platform::Vector3 world, platform::Vector2& screen) override {
        GameController* gc = GameController::Inst();
        const platform::CameraRig* rig = gc ? gc->Brain() : nullptr;
        const float w = static_cast<float>(platform::Input::screenWidth());
        const float h = static_cast<float>(platform::Input::screenHeight());
        if (!rig || w <= 0 || h <= 0) return false;
        float clip[4];
        (rig->Projection(w / h) * rig->View()).Transform4(world, clip);
        // The limit also keeps the divisions below away from zero.
        if (clip[3] <= 1e-6f) return false;  // behind the camera
        // Dividing by clip[3] gives -1 to 1 across the view, which is then mapped to 0 to the full
        // width or height. On a 1080 wide screen, clip x = 2 with clip[3] = 4 gives 0.5, then
        // 0.75, then pixel 810. Points outside the view are not clamped and give coordinates
        // beyond the screen.
        screen = {(clip[0] / clip[3] * 0.5f + 0.5f) * w, (clip[1] / clip[3] * 0.5f + 0.5f) * h};
        return true;
    }
};

class ControllerHaptics final : public platform::IHaptics {
  public:
    void Vibrate(int milliseconds, int soundID) override { CoreController::Vibrate(milliseconds, soundID); }
};

// Every button clicks. The title's settings button asks for the same sound itself; the effect's
// shortest interval makes that one press one click.
class ButtonPushSound final : public platform::ui::IClickSound {
  public:
    void OnAnyClick() override { AudioManager::PlaySE(SE::BtnPush); }
};

// The game's services on "Common" and the game scene.
class GameScenes final : public IAppScenes {
  public:
    void InstallCommon(platform::GameObject*) override {
        // Tests and tools may have put their own ad service in place.
        if (!AdNetwork::Current()) {
            // The network is in place and configured before the AdsManager is created further
            // down.
            auto* net = Service("AdNetwork")->AddComponent<SimulatedAdNetwork>();
            net->SetConfig(SimulatedAdNetwork::LoadConfig());
        }
        // The effects are synthesised (once per process) into the sound service's run-long
        // clips, and AudioManager loads them from there, so its guarded operations play.
        SoundManager* sound = Service("SoundManager")->AddComponent<SoundManager>();
        SoundEffects::RegisterAll(*sound);
        AudioManager* audio = Service("AudioManager")->AddComponent<AudioManager>();
        audio->StartCoroutine(AudioManager::Init(SoundEffects::List()));
        Service("AdsManager")->AddComponent<AdsManager>();
        Service("AnalyticsManager")->AddComponent<AnalyticsManager>();
        Service("SystemMessage")->AddComponent<SystemMessage>();
        KestoEffectManager::Create();
    }
    void BuildMainGame(platform::Scene& scene) override { ::BuildMainGame(scene); }
};

// One instance of each adapter. The service registry is handed their addresses, so they sit in a
// static that lasts until the process ends.
struct Installed {
    CommonServices common;
    ControllerVideoAds ads;
    ControllerPlayState playState;
    RegistryScreens screens;
    ControllerScreenHost screenHost;
    ControllerHaptics haptics;
    ButtonPushSound clickSound;
    GameScenes scenes;
};

Installed& BootServices() {
    static Installed services;
    return services;
}

}  // namespace

// The group every boot needs, with or without screens; Boot adds InstallScreens only when the
// options ask for it.
void GameBoot::InstallServices() {
    platform::Service<ICommonServices>::Install(&BootServices().common);
    platform::Service<IVideoAds>::Install(&BootServices().ads);
    platform::Service<IPlayState>::Install(&BootServices().playState);
}

void GameBoot::InstallScreens() {
    platform::Service<IGameScreens>::Install(&BootServices().screens);
    platform::Service<IScreenHost>::Install(&BootServices().screenHost);
    platform::Service<platform::IHaptics>::Install(&BootServices().haptics);
    platform::Service<platform::ui::IClickSound>::Install(&BootServices().clickSound);
}

// Takes out both groups, since Shutdown calls it without knowing whether the screens were
// installed.
void GameBoot::UninstallServices() {
    Installed& b = BootServices();
    platform::Service<ICommonServices>::Uninstall(&b.common);
    platform::Service<IVideoAds>::Uninstall(&b.ads);
    platform::Service<IPlayState>::Uninstall(&b.playState);
    platform::Service<IGameScreens>::Uninstall(&b.screens);
    platform::Service<IScreenHost>::Uninstall(&b.screenHost);
    platform::Service<platform::IHaptics>::Uninstall(&b.haptics);
    platform::Service<platform::ui::IClickSound>::Uninstall(&b.clickSound);
}

// The content is built in a local first: a layout that fails to load returns false with nothing
// installed and the static content unchanged. An earlier boot has to be ended with Shutdown,
// because storing new content frees the old one without clearing the pointers into it.
bool GameBoot::Boot(platform::Engine& engine, const GameBootOptions& options, std::string& error) {
    error.clear();
    // Parameters already in place are kept, so a repeated boot or a caller with its own set does
    // not load them again.
    if (!ParameterContainer::Inst && !ParameterContainer::Load(error)) return false;
    auto c = std::make_unique<BootContent>();
    // A layout passed in is copied and takes precedence; StagePath is then not read.
    if (options.Layout) {
        c->layout = *options.Layout;
    } else if (!content::StageLayout::Load(options.StagePath, c->layout, error)) {
        return false;
    }
    // The templates and the grid are both made from the layout, so they follow its loading.
    content::RegisterShopTemplates(c->assets, c->layout);
    c->grid = content::BuildNavGrid(c->layout);
    c->screens = options.Screens;
    if (options.UseOwnPhysics) {
        // Points into the content, not at the local `c`, so it stays right after the move below.
        // The engine is remembered so that Shutdown can detach it.
        engine.SetPhysics(&c->physics);
        c->ownPhysicsOn = &engine;
    }
    Content() = std::move(c);

    InstallServices();
    if (options.Screens) InstallScreens();
    platform::Service<IAppScenes>::Install(&BootServices().scenes);
    // Last, because the launch may call on the services and content set up above.
    AppLaunchScenes::Boot(engine);
    return true;
}

// The pointer is valid until Shutdown or the next successful Boot.
const content::StageLayout* GameBoot::Layout() { return Content() ? &Content()->layout : nullptr; }

// Services go first, so that nothing reaches the scene builder while the content is being taken
// apart. The engine passed to Boot must still exist if it was given this content's physics.
void GameBoot::Shutdown() {
    platform::Service<IAppScenes>::Uninstall(&BootServices().scenes);
    UninstallServices();
    KestoCommon::ResetServices();
    BootContent* c = Content().get();
    // Cleared only if it still points into this content; a container or grid that someone else has
    // set since stays in place.
    if (c && AssetContainer::Inst == &c->assets) AssetContainer::Inst = nullptr;
    if (c && platform::NavGrid::Active() == c->grid.get()) platform::NavGrid::SetActive(nullptr);
    if (c && c->ownPhysicsOn) c->ownPhysicsOn->SetPhysics(nullptr);
    // Frees the layout, assets, grid and physics, now that the globals and the engine have let go
    // of them.
    Content().reset();
}
