/*
 * Tells the engine how to build each scene by name and starts the first ones. Boot registers the
 * builders before it loads anything, and AppLaunch then waits in its coroutine until the services
 * of the common scene are up. The game's share comes through IAppScenes, looked up while a scene
 * is being built, so it has to be installed before that.
 */
#include "framework/AppLaunchScenes.h"

#include "framework/AppLaunch.h"
#include "framework/IAppScenes.h"
#include "framework/KestoAppDefine.h"
#include "framework/KestoCommon.h"
#include "framework/LoadingManager.h"
#include "framework/NTP.h"
#include "framework/TimeManager.h"
#include "framework/TimerManager.h"
#include "platform/GameObject.h"
#include "platform/Http.h"
#include "platform/Service.h"

void AppLaunchScenes::BuildAppLaunch(platform::Scene&) {
    platform::GameObject::Create("AppLaunch")->AddComponent<AppLaunch>();
}

void AppLaunchScenes::BuildCommon(platform::Scene&) {
    platform::GameObject* obj = platform::GameObject::Create("KestoCommon");
    KestoCommon* common = obj->AddComponent<KestoCommon>();
    obj->AddComponent<NTP>();
    obj->AddComponent<platform::HttpPoller>();
    obj->AddComponent<TimerManager>();
    common->SafeAreaRtr = platform::GameObject::Create("SafeArea", obj->transform());
    common->SafeAreaFrontSplashRtr = platform::GameObject::Create("SafeAreaFrontSplash", obj->transform());
    // The list is filled after AddComponent, when Awake may already have run, so
    // KestoCommon::Start goes through it again.
    common->_dontDestroyOnLoads.push_back(obj);

    platform::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    platform::GameObject::Create("LoadingManager")->AddComponent<LoadingManager>();
    if (IAppScenes* game = platform::Service<IAppScenes>::Get()) game->InstallCommon(obj);
}

void AppLaunchScenes::BuildMainGame(platform::Scene& scene) {
    if (IAppScenes* game = platform::Service<IAppScenes>::Get()) game->BuildMainGame(scene);
}

void AppLaunchScenes::Register(platform::Engine& engine) {
    engine.RegisterScene(KestoAppDefine::SceneName::AppLaunch, BuildAppLaunch);
    engine.RegisterScene(KestoAppDefine::SceneName::Common, BuildCommon);
    engine.RegisterScene(KestoAppDefine::SceneName::Empty, BuildEmpty);
    engine.RegisterScene(KestoAppDefine::SceneName::MainGame, BuildMainGame);
}

void AppLaunchScenes::Boot(platform::Engine& engine) {
    Register(engine);
    engine.LoadScene(KestoAppDefine::SceneName::AppLaunch);
    // OnRuntimeInit loads the common scene additively, so the launch scene stays beside it. It
    // skips the load when the common scene is already the active one.
    KestoCommon::OnRuntimeInit();
}
