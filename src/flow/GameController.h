#pragma once
// The game scene's controller: its start-up sequence (connectivity gate, remote values, save
// checks, the stage, the banner), the state machine Start -> Title -> Play with the skin view
// beside it, the scene reload with its interstitial rule, the result branch, the virtual
// cameras, and coins credited with a visual effect.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flow/IGameScreens.h"
#include "framework/StateMachine.h"
#include "platform/CameraRig.h"
#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/VirtualCamera.h"
#include "play/GameState.h"

class StageBase;
struct TouchInfo;
namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class GameController : public platform::Component {
  public:
    static GameController* Inst() { return _inst.get(); }
    // The window program's camera brain; unset (headless), each controller drives its own.
    static inline platform::CameraRig* MainCameraRig = nullptr;
    // How long the connectivity check waits before the offline screen covers the game.
    static constexpr float kOfflineTimeout = 3.0f;

    // Scene tunables.
    platform::Ref<platform::GameObject> BgTr;
    std::vector<platform::Ref<platform::GameObject>> VirturalCameraList;  // 0 play, 1 skin view
    std::vector<platform::Ref<platform::GameObject>> OverlayCameraList;
    platform::Ref<platform::Transform> WorldBg;

    static inline std::vector<int32_t> _stageOrder;
    platform::Ref<StageBase> _stage;
    Util::StateMachine<GameState> State{GameState::Start};
    std::function<void()> ResetParamEvent;
    std::function<void()> OnEndGame;

    GameState Current() const { return State.Current(); }
    bool IsActiveSkinView() const { return _isActiveSkinView; }
    int32_t CurrentVCamID() const { return _currentVCamID; }
    platform::CameraRig* Brain() const { return _brain; }

    void StartGame() { State.Change(GameState::Play); }
    void GameStart();
    void SetActiveSkin(bool isActive) { _isActiveSkinView = isActive; }
    void EndGoalAction() { State.Change(GameState::Result); }
    void EndResult() { _isEndResult = true; }
    void OfflineCheck();
    void ShowAppOpenAd(bool isBestTiming);
    void ChangeSceneProcess();

    void ActiveVirtualCamera(int32_t id);
    void ActiveVirtualCamera(int32_t id, float time);
    bool TryGetVCam(int32_t id, platform::VirtualCamera*& vcam);
    const std::vector<platform::Ref<platform::VirtualCamera>>& VCamList();
    void SetFov(float verticalFov);
    void SetFollowTarget(int32_t id, platform::Transform* target);
    void SetArthoWidth(float width);
    void ResetCameraStack();

    void ReplaceStage();
    void RemoveStage();
    void CreateStage();
    int32_t GetStageID() const;
    void InitRemoteValues();
    void ResetParam();

    void GetCoin(float getCoin);
    void GetCoinWithFlyText(float getCoin, platform::Vector3 canvasPos);
    void GetCoinWithParticle(float getCoin, platform::Transform* canvasTr);
    // How many homing particles a reward of getCoin shows.
    static int ParticleCount(float getCoin);

    // Parses the remote stage order: a piece that is not a number gives -1.
    static std::vector<int32_t> ParseStageOrder(const std::string& text);
    // The remote rule for an interstitial when leaving a play through timing ("SceneChange" or
    // "AfterResult").
    static bool IsInterstitialDue(const std::string& timing);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    static platform::Co StartSequence(platform::Ref<GameController> self);
    static platform::Co WinSequence(platform::Ref<GameController> self);
    static platform::Co FailSequence(platform::Ref<GameController> self);
    static platform::Co RestartSequence(platform::Ref<GameController> self);
    static platform::Co AwaitDispAndCloseUI(UIList key);
    static void ReloadScene();
    void OpenOfflineScreen();
    void OnTouchStartForGame(const TouchInfo& e);
    void Revive();
    void UpdateState();

    static inline platform::Ref<GameController> _inst;
    bool _isActiveSkinView = false;
    bool _isEndResult = false;
    bool _started = false;
    int32_t _currentVCamID = 0;
    platform::CameraRig* _brain = nullptr;
    platform::CameraRig _ownRig;
    std::vector<platform::Ref<platform::VirtualCamera>> _vcamList;
    bool _vcamListBuilt = false;
    platform::EventToken _touchToken = 0;
    bool _touchSubscribed = false;
    platform::Coroutine _checkRun;  // the connectivity check this controller started
};
