/*
 * Runs the launch as a coroutine: it starts the app-open ads without waiting for them, waits for
 * the common services, then has LoadingManager change to the game scene.
 */
#include "framework/AppLaunch.h"

#include "framework/ICommonServices.h"
#include "framework/KestoAppDefine.h"
#include "framework/KestoCommon.h"
#include "framework/LoadingManager.h"
#include "platform/Log.h"

void AppLaunch::Start() { StartCoroutine(StartSequence(this)); }

platform::Co AppLaunch::StartSequence(platform::Ref<AppLaunch> self) {
    ICommonServices::Get().InitializeAppOpenAds([] { platform::Debug::Log("Admob Initialize end"); });

    co_await KestoCommon::Init();
    // The component may have been destroyed during the wait; the Ref then reads as null.
    if (!self) co_return;
    LoadingManager* loading = LoadingManager::Inst();
    if (!loading) co_return;
    loading->IsAppLaunch = true;
    self->StartCoroutine(
        loading->BeginChangeScene(KestoAppDefine::SceneName::MainGame, std::nullopt, kFadeTime, false));
}
