#include "flow/GameBoot.h"

#include <memory>

#include "content/ShopCameras.h"
#include "content/ScreenTemplates.h"
#include "content/ShopScene.h"
#include "effects/KestoEffectManager.h"
#include "framework/AppLaunchScenes.h"
#include "sound/AudioManager.h"
#include "framework/KestoCommon.h"
#include "sound/SoundEffects.h"
#include "framework/SoundManager.h"
#include "framework/SystemMessage.h"
#include "persistence/AssetContainer.h"
#include "persistence/ParameterContainer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/NavGrid.h"
#include "platform/PhysicsWorld.h"
#include "platform/CameraRig.h"
#include "platform/Mat4.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "screens/ScreenHooks.h"
#include "screens/UIBase.h"
#include "screens/UICoin.h"
#include "screens/UIManager.h"
#include "flow/CoreController.h"
#include "flow/GameController.h"
#include "flow/GameScreens.h"
#include "shop/StageBase.h"
#include "shop/TouchBase.h"
#include "telemetry/AdNetwork.h"
#include "telemetry/AdsManager.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/AppOpenAdManager.h"
#include "telemetry/AttributionService.h"
#include "telemetry/LocalPushNotification.h"
#include "telemetry/SimulatedAdNetwork.h"
#include "telemetry/YarrowLog.h"

namespace {

struct BootContent {
    content::StageLayout layout;
    AssetContainer assets;
    std::unique_ptr<platform::NavGrid> grid;
    platform::PhysicsWorld physics;
    platform::Engine* ownPhysicsOn = nullptr;  // the engine stepping `physics`
    bool screens = true;
};

std::unique_ptr<BootContent>& Content() {
    static std::unique_ptr<BootContent> content;
    return content;
}

platform::GameObject* Service(const char* name) {
    platform::GameObject* obj = platform::GameObject::Create(name);
    platform::DontDestroyOnLoad(obj);
    return obj;
}

void BuildMainGame(platform::Scene&) {
    BootContent* c = Content().get();
    if (!c) return;
    AssetContainer::Inst = &c->assets;
    platform::NavGrid::SetActive(c->grid.get());

    if (c->screens) {
        UIManager::Templates = ScreenTemplates::Map();
        UIManager::CreateInScene();
    }
    platform::GameObject* coreObj = platform::GameObject::Create("CoreController");
    CoreController* core = coreObj->AddComponent<CoreController>();
    core->_scriptableObjectData.ac = &c->assets;

    content::ShopScene scene = content::BuildShopScene(c->layout);
    const float w = static_cast<float>(platform::Input::screenWidth());
    const float h = static_cast<float>(platform::Input::screenHeight());
    content::ShopCameras cams = content::SetUpShopCameras(scene, h > 0 ? w / h : 9.0f / 16.0f);

    platform::GameObject* gcObj = platform::GameObject::Create("GameController");
    GameController* gc = gcObj->AddComponent<GameController>();
    if (cams.Play) gc->VirturalCameraList.emplace_back(cams.Play->gameObject());
    if (cams.Skin) gc->VirturalCameraList.emplace_back(cams.Skin->gameObject());
    gc->_stage = scene.Stage;

    // A finger on a button is not a touch on the shop.
    platform::Engine::Current()->ForEachObject([](platform::GameObject* o) {
        if (auto* pad = o->GetComponent<TouchBase>()) pad->RaycastUI = &platform::ui::RaycastUI;
    });
}

}  // namespace

void GameBoot::InstallServices() {
    KestoCommonServices& s = KestoCommon::Services();
    s.SoundManager = []() -> platform::Component* { return SoundManager::Inst(); };
    s.AdsManager = []() -> platform::Component* { return AdsManager::Inst(); };
    s.AnalyticsManager = []() -> platform::Component* { return AnalyticsManager::Inst(); };
    s.IsAdShowing = [] { return AdsManager::Inst() && AdsManager::Inst()->IsShowing(); };
    s.UnloadSoundDataAll = [] {
        if (SoundManager* sm = SoundManager::Inst()) sm->UnloadSoundDataAll();
    };
    s.InitializeAppOpenAds = [](std::function<void()> done) {
        AppOpenAdManager::Initialize(std::move(done));
    };
    s.ConnectAttribution = [] { AttributionService::ConnectFromConfig(); };
    s.RegisterNotificationChannel = [](const std::string& id, const std::string& name,
                                       const std::string& desc) {
        LocalPushNotification::RegisterChannel(id, name, desc);
    };
    s.ClearAllNotifications = [] { LocalPushNotification::AllClear(); };
    s.RequestNotificationPermission = [] {
        if (KestoCommon* common = KestoCommon::Inst())
            common->StartCoroutine(LocalPushNotification::RequestPermission());
    };
    s.SendLog = [](const std::string& keyName) {
        for (int32_t i = 1; i < LogKeyCount; ++i) {
            if (keyName == ToString(static_cast<LogKey>(i))) {
                YarrowLog::Send(static_cast<LogKey>(i));
                return;
            }
        }
    };
    s.SendDirectEvent = [](const std::string& name, const std::vector<KestoDirectLogParam>& params) {
        AnalyticsManager* am = AnalyticsManager::Inst();
        if (!am) return;
        std::vector<LogParam> p;
        for (const auto& d : params) p.emplace_back(d.Name, d.Value);
        am->SendLogEvents(name, p);
    };
}

void GameBoot::InstallScreens() {
    GameScreens& h = GameScreens::Hooks();
    h.Init = [] {
        if (UIManager* ui = UIManager::Inst()) ui->Init();
    };
    h.SetUI = [](UIList key, platform::Transform* parent) -> platform::GameObject* {
        UIManager* ui = UIManager::Inst();
        return ui ? ui->setUI(key, parent) : nullptr;
    };
    h.RemoveUI = [](UIList key) {
        if (UIManager* ui = UIManager::Inst()) ui->removeUI(key);
    };
    h.CheckInstance = [](UIList key) {
        UIManager* ui = UIManager::Inst();
        return ui && ui->CheckInstance(key);
    };
    h.IsDone = [](UIList key) {
        UIManager* ui = UIManager::Inst();
        UIBase* screen = ui ? ui->GetInstance<UIBase>(key) : nullptr;
        // A screen that is gone or never reports cannot be waited for.
        return !screen || screen->IsDone();
    };

    ScreenHooks::ShowRewardedVideo = [](ScreenHooks::RewardCallback cb, std::string placement,
                                        std::vector<Const::EventParam> param) {
        CoreController* core = CoreController::Inst();
        if (!core) {
            if (cb) cb(false);
            return;
        }
        core->ShowRewardedVideo(std::move(cb), std::move(placement), ToLogParams(param));
    };
    ScreenHooks::ShowInterstitialVideo = [](ScreenHooks::RewardCallback cb) {
        CoreController* core = CoreController::Inst();
        if (!core) {
            if (cb) cb(false);
            return;
        }
        core->ShowInterstitialVideo(std::move(cb), "", {});
    };
    ScreenHooks::GetCoinWithParticle = [](float coin, platform::Transform* from) {
        if (GameController* gc = GameController::Inst()) {
            gc->GetCoinWithParticle(coin, from);
        } else {
            Const::GetCoin(Util::FloatInfinityNumber(coin));
        }
    };
    ScreenHooks::Vibrate = [](int milliseconds, int soundID) {
        CoreController::Vibrate(milliseconds, soundID);
    };
    ScreenHooks::WorldToScreen = [](platform::Vector3 world, platform::Vector2& screen) {
        GameController* gc = GameController::Inst();
        const platform::CameraRig* rig = gc ? gc->Brain() : nullptr;
        const float w = static_cast<float>(platform::Input::screenWidth());
        const float h = static_cast<float>(platform::Input::screenHeight());
        if (!rig || w <= 0 || h <= 0) return false;
        float clip[4];
        (rig->Projection(w / h) * rig->View()).Transform4(world, clip);
        if (clip[3] <= 1e-6f) return false;  // behind the camera
        screen = {(clip[0] / clip[3] * 0.5f + 0.5f) * w, (clip[1] / clip[3] * 0.5f + 0.5f) * h};
        return true;
    };
    // Coins earned with a flourish fly from where they were won into the counter's icon.
    GameController::HomingCashHook = [](platform::Transform* from, int count) {
        KestoEffectManager* fx = KestoEffectManager::Inst();
        UIManager* ui = UIManager::Inst();
        UICoin* coin = ui ? ui->GetInstance<UICoin>(UIList::Coin) : nullptr;
        if (fx && coin && coin->CoinIcon) fx->CreateHomingNormalCash(from, coin->CoinIcon.get(), count);
    };
    // Every button clicks. The title's settings button asks for the same sound itself; the
    // effect's shortest interval makes that one press one click.
    platform::ui::Button::OnAnyClick = [] { AudioManager::PlaySE(SE::BtnPush); };
    ScreenHooks::ChangeSceneProcess = [] {
        if (GameController* gc = GameController::Inst()) gc->ChangeSceneProcess();
    };
    ScreenHooks::SetActiveSkin = [](bool isActive) {
        if (GameController* gc = GameController::Inst()) gc->SetActiveSkin(isActive);
    };
}

bool GameBoot::Boot(platform::Engine& engine, const GameBootOptions& options, std::string& error) {
    error.clear();
    if (!ParameterContainer::Inst && !ParameterContainer::Load(error)) return false;
    auto c = std::make_unique<BootContent>();
    if (options.Layout) {
        c->layout = *options.Layout;
    } else if (!content::StageLayout::Load(options.StagePath, c->layout, error)) {
        return false;
    }
    content::RegisterShopTemplates(c->assets, c->layout);
    c->grid = content::BuildNavGrid(c->layout);
    c->screens = options.Screens;
    if (options.UseOwnPhysics) {
        engine.SetPhysics(&c->physics);
        c->ownPhysicsOn = &engine;
    }
    Content() = std::move(c);

    InstallServices();
    if (options.Screens) InstallScreens();
    AppLaunchScenes::ClearCommonInstallers();
    AppLaunchScenes::AddCommonInstaller([](platform::GameObject*) {
        // Tests and tools may have put their own ad service in place.
        if (!AdNetwork::Current()) {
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
    });
    AppLaunchScenes::SetMainGameBuilder(BuildMainGame);
    AppLaunchScenes::Boot(engine);
    return true;
}

const content::StageLayout* GameBoot::Layout() { return Content() ? &Content()->layout : nullptr; }

void GameBoot::Shutdown() {
    AppLaunchScenes::ClearCommonInstallers();
    AppLaunchScenes::SetMainGameBuilder(nullptr);
    KestoCommon::ResetServices();
    GameScreens::Hooks() = GameScreens{};
    ScreenHooks::Reset();
    platform::ui::Button::OnAnyClick = nullptr;
    GameController::HomingCashHook = nullptr;
    BootContent* c = Content().get();
    if (c && AssetContainer::Inst == &c->assets) AssetContainer::Inst = nullptr;
    if (c && platform::NavGrid::Active() == c->grid.get()) platform::NavGrid::SetActive(nullptr);
    if (c && c->ownPhysicsOn) c->ownPhysicsOn->SetPhysics(nullptr);
    Content().reset();
}
