/*
 * Carries one scene change at a time from a covered screen to the next scene. BeginChangeScene
 * runs Load on the manager, which stores the parameters, raises a cover through FadeIn, passes
 * through the empty scene and loads the target. The new scene must then run EndChangeScene, whose
 * FadeOut takes the cover down. _isLoading spans both halves and makes Load refuse an overlapping
 * change, while IsAppLaunch picks the logo cover and lets Update time the launch load.
 */
#include "framework/LoadingManager.h"

#include "framework/ICommonServices.h"
#include "framework/KestoAppDefine.h"
#include "framework/KestoCommon.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

platform::GameObject* MakeChild(platform::GameObject* parent, const char* name) {
    platform::GameObject* obj = platform::GameObject::Create(name, parent->transform());
    obj->SetActive(false);
    return obj;
}

void Fire(platform::Animator* animator, const char* trigger, const char* other) {
    if (!animator) return;
    // Clears the opposite trigger first, so a request still pending from the last fade cannot
    // compete with this one.
    animator->ResetTrigger(other);
    animator->SetTrigger(trigger);
}

}  // namespace

void SceneData::SetParam(const Param* p) {
    if (!p) return;
    for (const auto& [key, value] : *p) param.insert_or_assign(key, value);
}

LoadingManager* LoadingManager::Inst() {
    if (LoadingManager* registered = SingletonComponent::Inst()) return registered;
    if (LoadingManager* found = platform::FindObjectOfType<LoadingManager>(true)) return found;
    platform::Debug::LogError("KestoLoadingManager is not exists!!");
    return nullptr;
}

void LoadingManager::Awake() {
    SingletonComponent::Awake();
    // A duplicate is already marked for destruction here, so it builds no covers and its
    // Initialized stays false.
    if (SingletonComponent::Inst() != this) return;
    platform::GameObject* self = gameObject();
    platform::GameObject* fade = MakeChild(self, "FadeCover");
    platform::GameObject* logo = MakeChild(self, "FadeLogoCover");
    _fadeObject = fade;
    _fadeLogoObject = logo;
    _loadingObject = MakeChild(self, "LoadingIcon");
    _fadeAnimator = fade->AddComponent<platform::Animator>();
    _fadeLogoAnimator = logo->AddComponent<platform::Animator>();
    Initialized = true;
}

platform::GameObject* LoadingManager::FadeObject() const { return _fadeObject.get(); }
platform::GameObject* LoadingManager::FadeLogoObject() const { return _fadeLogoObject.get(); }
platform::GameObject* LoadingManager::LoadingObject() const { return _loadingObject.get(); }
platform::Animator* LoadingManager::FadeAnimator() const { return _fadeAnimator.get(); }
platform::Animator* LoadingManager::FadeLogoAnimator() const { return _fadeLogoAnimator.get(); }

void LoadingManager::ShowLoading() {
    if (auto* o = _loadingObject.get()) o->SetActive(true);
}

void LoadingManager::HideLoading() {
    if (auto* o = _loadingObject.get()) o->SetActive(false);
}

void LoadingManager::SendDirect(const char* eventName) {
    ICommonServices::Get().SendDirectEvent(eventName, {});
}

platform::Co LoadingManager::BeginChangeScene(std::string sceneName, std::optional<SceneData::Param> param,
                                              float fadeTime, bool isForce) {
    // The change runs on the manager, which outlives the scenes it replaces; the caller (often
    // in the scene being left) only waits for it.
    platform::Coroutine run = StartCoroutine(Load(std::move(sceneName), std::move(param), fadeTime, isForce));
    co_await platform::WaitRun(run);
}

// Runs in the caller's own sequence, not on the manager; if that is cut short, _isLoading stays
// true and Load refuses further changes.
platform::Co LoadingManager::EndChangeScene(float fadeTime) { co_await FadeOut(fadeTime); }

platform::Co LoadingManager::Load(std::string sceneName, std::optional<SceneData::Param> param,
                                  float fadeTime, bool isForce) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) co_return;
    platform::Scene* active = engine->GetActiveScene();
    // A refused change ends normally, so the waiting caller gets no sign of it. isForce lifts only
    // this same-scene check, not the busy check below.
    if (!isForce && active && active->name == sceneName) co_return;
    if (_isLoading) co_return;

    // Comes after the checks, so a refused change leaves the current parameters alone. SetParam
    // only merges, hence the clear.
    _sceneData.Clear();
    _sceneData.SetParam(param ? &*param : nullptr);
    platform::Time::setTimeScale(1);

    co_await FadeIn(fadeTime);

    KestoCommon::SetTargetFrameRate(KestoCommon::kTargetFrameRate);
    platform::Debug::Log("LoadScene Empty");
    engine->LoadScene(KestoAppDefine::SceneName::Empty);
    co_await platform::NextFrame();
    // Unreferenced assets are released here on engines that stream them.
    co_await platform::NextFrame();

    platform::Debug::Log("LoadScene " + sceneName);
    // The transit scene is not recorded: from the initial "Title", a change to "A" gives previous
    // "Title" and current "A".
    _prevName = _currName;
    _currName = sceneName;
    engine->LoadScene(sceneName);
    co_await platform::NextFrame();

    co_await platform::NextFrame();
    ICommonServices::Get().UnloadSoundDataAll();
    // The cover stays up: the new scene ends the change with EndChangeScene.
}

platform::Co LoadingManager::FadeIn(float fadeTime) {
    platform::Animator* animator = nullptr;
    if (IsAppLaunch) {
        SendDirect("app_launch_start_loading");
        ICommonServices::Get().SendLog("Event_0010_Splash");
        _execTimeSecond = 0;
        _isAppLaunchShowLoading = false;
        if (auto* o = _fadeLogoObject.get()) o->SetActive(true);
        animator = _fadeLogoAnimator.get();
    } else {
        ShowLoading();
        if (auto* o = _fadeObject.get()) o->SetActive(true);
        animator = _fadeAnimator.get();
    }
    // Set before the first wait, so a second Load is turned away from here on; in a launch load it
    // also starts the count in Update.
    _isLoading = true;
    Fire(animator, "FadeIn", "FadeOut");
    co_await platform::NextFrame();
    // The cover animation lasts 0.5 s at speed 1, so a fadeTime of 0.25 gives speed 2. Zero would
    // divide by zero and keeps the earlier speed.
    if (fadeTime > 0) _fadeAnimatorSpeed = kCoverAnimationSeconds / fadeTime;
    co_await platform::Wait(fadeTime);
}

platform::Co LoadingManager::FadeOut(float fadeTime) {
    // Must take the same branch as FadeIn did, so IsAppLaunch may not change in between, or the
    // raised cover stays up. The launch branch ignores fadeTime and waits a fixed second.
    if (IsAppLaunch) {
        SendDirect(_isAppLaunchShowLoading ? "app_launch_end_loading_show_loading_icon"
                                           : "app_launch_end_loading_no_loading_icon");
        // Cleared before the waits, so Update stops counting during the fade and cannot bring the
        // icon back.
        IsAppLaunch = false;
        HideLoading();
        if (auto* o = _fadeLogoObject.get()) o->SetActive(true);
        Fire(_fadeLogoAnimator.get(), "FadeOut", "FadeIn");
        co_await platform::NextFrame();
        co_await platform::Wait(1.0f);
        if (auto* o = _fadeLogoObject.get()) o->SetActive(false);
    } else {
        HideLoading();
        if (auto* o = _fadeObject.get()) o->SetActive(true);
        Fire(_fadeAnimator.get(), "FadeOut", "FadeIn");
        co_await platform::NextFrame();
        co_await platform::Wait(fadeTime);
        if (auto* o = _fadeObject.get()) o->SetActive(false);
    }
    // Released only once the cover is hidden, so a change requested during the fade-out is still
    // refused.
    _isLoading = false;
}

void LoadingManager::Update() {
    if (!IsAppLaunch || !_isLoading) return;
    // Acts only on the frame that crosses the limit: 4.99 s plus a 0.02 s frame gives 5.01 s and
    // shows the icon, and later frames start above it.
    const bool wasBelow = _execTimeSecond < kAppLaunchLoadingIconSeconds;
    _execTimeSecond += platform::Time::deltaTime();
    if (wasBelow && _execTimeSecond >= kAppLaunchLoadingIconSeconds && !_isAppLaunchShowLoading) {
        ShowLoading();
        _isAppLaunchShowLoading = true;
        SendDirect("app_launch_show_loading_icon");
    }
}
