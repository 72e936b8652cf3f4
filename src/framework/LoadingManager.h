#pragma once
// Scene changes behind a full-screen cover: fade the cover in, pass through the empty transit
// scene "Empty", load the target, and leave the cover up until the new scene ends the change with
// EndChangeScene. The first change after launch uses the logo cover, shows the loading icon only
// when it takes 5 s or more, and reports its progress to analytics.
//
// The covers and the icon are child objects whose active flag says whether they show; their
// animators take the "FadeIn" / "FadeOut" triggers and the renderer draws the fade from them.
#include <map>
#include <optional>
#include <string>

#include "framework/KestoSingletonComponent.h"
#include "platform/Co.h"
#include "platform/Ref.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

class SceneData {
  public:
    using Param = std::map<std::string, std::string>;
    Param param;
    // Copies every entry in, replacing entries with the same key; nothing for no table.
    void SetParam(const Param* p);
    void Clear() { param.clear(); }
};

class LoadingManager : public KestoUL::Behaviour::SingletonComponent<LoadingManager> {
  public:
    static constexpr float kAppLaunchLoadingIconSeconds = 5.0f;
    static constexpr float kCoverAnimationSeconds = 0.5f;

    // The registered manager, else the first one in the loaded scenes; logs the error
    // "KestoLoadingManager is not exists!!" when there is none.
    static LoadingManager* Inst();

    bool Initialized = false;
    // The next change is the launch load (set by the launch scene, cleared when it ends).
    bool IsAppLaunch = false;

    bool IsLoading() const { return _isLoading; }
    const std::string& CurrentName() const { return _currName; }
    const std::string& PreviousName() const { return _prevName; }

    platform::Co BeginChangeScene(std::string sceneName, std::optional<SceneData::Param> param,
                                  float fadeTime, bool isForce);
    platform::Co EndChangeScene(float fadeTime);
    void ShowLoading();
    void HideLoading();
    SceneData::Param& GetSceneParam() { return _sceneData.param; }

    // The covers and the icon (built in Awake; the renderer reads them).
    platform::GameObject* FadeObject() const;
    platform::GameObject* FadeLogoObject() const;
    platform::GameObject* LoadingObject() const;
    platform::Animator* FadeAnimator() const;
    platform::Animator* FadeLogoAnimator() const;
    // The plain cover's playback speed: 1, or 0.5 / fadeTime once a change asked for a fade time.
    float FadeAnimatorSpeed() const { return _fadeAnimatorSpeed; }
    float ExecTimeSecond() const { return _execTimeSecond; }
    bool IsAppLaunchShowLoading() const { return _isAppLaunchShowLoading; }

    void Awake() override;
    void Update() override;

  private:
    platform::Co Load(std::string sceneName, std::optional<SceneData::Param> param, float fadeTime,
                      bool isForce);
    platform::Co FadeIn(float fadeTime);
    platform::Co FadeOut(float fadeTime);
    static void SendDirect(const char* eventName);

    bool _isLoading = false;
    platform::Ref<platform::GameObject> _fadeObject, _fadeLogoObject, _loadingObject;
    platform::Ref<platform::Animator> _fadeAnimator, _fadeLogoAnimator;
    float _fadeAnimatorSpeed = 1;
    std::string _currName = "Title";
    std::string _prevName;
    float _execTimeSecond = 0;
    bool _isAppLaunchShowLoading = false;
    SceneData _sceneData;
};
