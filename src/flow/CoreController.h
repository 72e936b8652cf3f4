#pragma once
// The app-level controller of the game scene: the launch's one-time start-up and the part that
// repeats on every scene load, play-time and tap logs, saving on pause and quit, the push-launch
// report, and the one gate every full-screen ad goes through (it pauses the game clock, logs the
// start and the end and loads the next ad).
#include <functional>
#include <string>
#include <vector>

#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "telemetry/LogParam.h"

class AssetContainer;
namespace platform {
class CameraRig;
class GameObject;
}  // namespace platform

class CoreController : public platform::Component {
  public:
    enum class AdsType { Interstitial = 0, Reward = 1 };
    using AdCallback = std::function<void(bool)>;

    struct ScriptableObjectData {
        AssetContainer* ac = nullptr;
    };

    static CoreController* Inst() { return _inst.get(); }
    static bool IsInstInitialized() { return _inst && _inst->IsInitialized(); }
    static platform::Co WaitInitialized();

    // Scene tunables.
    platform::Ref<platform::GameObject> MainCameraRoot;
    platform::CameraRig* MainCamera = nullptr;  // the window's camera; null headless
    ScriptableObjectData _scriptableObjectData;
    float _playtimeInterval = 30;
    // The play-time event's parameter list, kept: the event goes out every interval.
    std::vector<LogParam> _playtimeParams;

    bool IsInitialized() const { return _isInitialized; }
    bool IsGameStart = false, IsGameEnd = false, IsWin = false;

    // callback always runs exactly once: false at once when no interstitial is ready.
    void ShowInterstitialVideo(AdCallback callback, std::string placement, std::vector<LogParam> param);
    // callback(isComp): the reward was earned.
    void ShowRewardedVideo(AdCallback callback, std::string placement, std::vector<LogParam> param);

    static std::vector<LogParam> GetAdsParam(AdsType type, const std::string& placement,
                                             const std::vector<LogParam>& param);
    // The same into a list the caller keeps.
    static void GetAdsParam(AdsType type, const std::string& placement, const std::vector<LogParam>& param,
                            std::vector<LogParam>& out);
    static void StartInterstitialLog(const std::string& placement, const std::vector<LogParam>& param);
    static void EndInterstitialLog(bool isSuccess, const std::string& placement,
                                   const std::vector<LogParam>& param);
    static void StartRewardLog(const std::string& placement, const std::vector<LogParam>& param);
    static void EndRewardLog(bool isComp, const std::string& placement, const std::vector<LogParam>& param);

    // The game's vibration: only while the player has it switched on (installed as IHaptics).
    static void Vibrate(int androidVibrateMilliSeconds, int iosSoundID);

    void SendTapLog(const std::string& route);
    void CheckPushNotification();

    // Back to a fresh launch (tests).
    static void ResetLaunch() { _isGameCommonInitialized = false; }
    static bool IsGameCommonInitialized() { return _isGameCommonInitialized; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    static platform::Co StartSequence(platform::Ref<CoreController> self);
    void SaveAndLogTaps(const std::string& route);

    static inline bool _isGameCommonInitialized = false;
    static inline platform::Ref<CoreController> _inst;
    bool _isInitialized = false;
    bool _started = false;
};
