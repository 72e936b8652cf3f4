/*
 * Runs the game scene's start-up as a coroutine, measures play time each frame, and shows
 * full-screen ads between a stopped game clock and its release. A static flag that outlives the
 * scene splits the start-up: until one has completed, a load reads the saves, tables and services;
 * later loads just update the user data, and both then share the same tail. Ads start in the
 * controller but finish in free functions that hold no pointer to it, so a result may arrive after
 * a scene change. Logging draws on counters in Const::Session, which carry over from one
 * controller to the next.
 */
#include "flow/CoreController.h"

#include "flow/GameController.h"
#include "flow/IGameScreens.h"
#include "framework/KestoCommon.h"
#include "framework/SystemMessage.h"
#include "persistence/AssetContainer.h"
#include "persistence/JsonSaveData.h"
#include "persistence/MasterDataManager.h"
#include "persistence/User.h"
#include "persistence/UserData.h"
#include "persistence/UserLoginBonus.h"
#include "persistence/UserMission.h"
#include "persistence/UserShopUnlockData.h"
#include "platform/IVibrator.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "play/Const.h"
#include "sound/AudioManager.h"
#include "telemetry/AdsManager.h"
#include "telemetry/LocalPushNotification.h"
#include "telemetry/YarrowLog.h"

namespace {

AdsManager* Ads() { return AdsManager::Inst(); }

// Ad sequences run on the ad manager, which outlives the scene: an ad that is still up when the
// scene reloads must still end, release the clock and load the next one.
void FinishInterstitial(const CoreController::AdCallback& callback, bool isSuccess,
                        const std::string& placement, const std::vector<LogParam>& param) {
    // The caller hears first, while the clock is still stopped; the clock is released only after
    // the end event has been sent.
    if (callback) callback(isSuccess);
    CoreController::EndInterstitialLog(isSuccess, placement, param);
    Const::Session::RestoreTimeScale();
    // The manager is looked up again instead of being captured at the start, because it may be
    // gone by the time the ad answers.
    if (AdsManager* ads = Ads()) ads->StartCoroutine(ads->LoadInterstitialVideo());
}

// Also the way out when there is no ad manager: loading is then skipped, but the end event, the
// callback and the clock release still happen, which balances the stop and the start event in
// ShowRewardedVideo. Here the callback comes after the log, the reverse of FinishInterstitial.
void FinishReward(const CoreController::AdCallback& callback, bool isComp, const std::string& placement,
                  const std::vector<LogParam>& param) {
    if (AdsManager* ads = Ads()) ads->LoadRewardedVideo();
    CoreController::EndRewardLog(isComp, placement, param);
    if (callback) callback(isComp);
    Const::Session::RestoreTimeScale();
}

// Returns true when the debug switch has already answered the caller.
bool DebugAnswered(const CoreController::AdCallback& callback) {
    // Both callers ask this before they touch the clock or send a start event, so a request
    // answered here leaves nothing to undo.
    switch (Const::DebugAdsPlayMode) {
        case Const::EDebugAdsPlayMode::Skip:
            if (callback) callback(true);
            return true;
        case Const::EDebugAdsPlayMode::ForceFail:
            // The caller hears once: a forced failure shows no ad afterwards.
            SystemMessage::Start("Debug Force Fail!!", 2, 1, 1);
            if (callback) callback(false);
            return true;
        case Const::EDebugAdsPlayMode::Default:
            break;
    }
    return false;
}

}  // namespace

platform::Co CoreController::WaitInitialized() {
    co_await platform::WaitUntil([] { return CoreController::Inst() != nullptr; });
    // The instance is read afresh at each poll, so a controller replaced during the wait hands the
    // wait on to its successor.
    co_await platform::WaitUntil([] { return CoreController::IsInstInitialized(); });
}

void CoreController::Awake() { _inst = this; }

void CoreController::OnEnable() {
    // Disabling and enabling the object again must not run a second start-up beside the first.
    if (_started) return;
    _started = true;
    StartCoroutine(StartSequence(this));
}

void CoreController::OnDestroy() {
    // A new controller may already have taken the static reference in Awake; only the one still
    // registered may clear it.
    if (_inst.get() == this) _inst = nullptr;
}

// Static and given a Ref, because the controller can be destroyed while the coroutine is
// suspended. `self` is tested after each wait and before any member is used; a wait added here
// needs the same test.
platform::Co CoreController::StartSequence(platform::Ref<CoreController> self) {
    co_await platform::WaitUntil([] { return KestoCommon::Inst() && KestoCommon::Inst()->Initialized(); });
    if (!self) co_return;
    YarrowLog::Send(LogKey::Event_Today1stSession);
    YarrowLog::Send(LogKey::Event_GameLoading_000);

    // The flag is set at the very end, so a start-up cut short by a scene change takes the long
    // branch again next time. The checks on isDataLoaded and IsLoadEnded then keep finished loads
    // from being repeated.
    if (_isGameCommonInitialized) {
        User::Data::Update();
    } else {
        if (!User::isDataLoaded) {
            User::Data::StaticLoad();
            User::ShopUnlockData::StaticLoad();
            User::isDataLoaded = true;
            User::Data::Initialize();
        }
        // Music and effects follow one saved setting, so this has to come after the user data is
        // loaded.
        AudioManager::IsActiveBGM = User::Data::IsSoundActive;
        AudioManager::IsActiveSE = User::Data::IsSoundActive;
        if (!MasterDataManager::IsLoadEnded()) MasterDataManager::LoadStartupTables();
        co_await platform::WaitUntil([] { return MasterDataManager::IsLoadEnded(); });
        if (!self) co_return;
        // A finished load is not necessarily a successful one, hence the second flag. Leaving here
        // keeps _isInitialized false, so code suspended in WaitInitialized does not go on with
        // this controller.
        if (!MasterDataManager::IsInitialized) {
            // Without the tables nothing downstream can work; waiting would hang silently.
            platform::Debug::LogError("CoreController: master data failed: " + MasterDataManager::LoadError);
            co_return;
        }

        YarrowLog::Send(LogKey::Event_GameLoading_025);
        if (KestoCommon* common = KestoCommon::Inst()) {
            // The callback may come late; the Ref turns it into a no-op once the common object is
            // gone.
            platform::Ref<KestoCommon> c = common;
            common->InitializeTenjin([c] {
                if (c) c->InitializeLocalNotification();
            });
        }
        User::Mission::Init();
        User::LoginBonus::StaticLoad();
        JsonSaveData::Load();
    }

    // From here on both branches run the same steps, on every scene load. The screens and the coin
    // amount come after the user data and tables are in place.
    IGameScreens::InitScreens();
    Const::LoadCoin();
    if (self->_scriptableObjectData.ac) AssetContainer::Inst = self->_scriptableObjectData.ac;
    if (AdsManager* ads = Ads()) ads->StartCoroutine(ads->LoadInterstitialVideo());

    // Set once screens, coins and assets are ready, because this flag is what releases the
    // coroutines waiting in WaitInitialized.
    self->_isInitialized = true;
    _isGameCommonInitialized = true;
    self->CheckPushNotification();
}

void CoreController::Update() {
    // The id counts intervals of real time since launch. With the interval at 30 and the id at 2
    // the limit is 60 s: the first frame past it sends Time = 60 and raises the id to 3, so the
    // next mark is 90. At most one mark goes out per frame; after a long gap the missed ones
    // follow on successive frames.
    const double limit =
        static_cast<double>(_playtimeInterval * static_cast<float>(Const::Session::CheckedPlayTimeID));
    if (platform::Time::realtimeSinceStartupAsDouble() > limit) {
        const float mark = _playtimeInterval * static_cast<float>(Const::Session::CheckedPlayTimeID);
        LogParam time("Time", static_cast<double>(mark));
        if (_playtimeParams.empty())
            _playtimeParams.push_back(std::move(time));
        else
            _playtimeParams.front() = std::move(time);
        YarrowLog::Send(LogKey::Event_1150_PlayTime, _playtimeParams);
        ++Const::Session::CheckedPlayTimeID;
        if (GameController* gc = GameController::Inst()) gc->OfflineCheck();
    }
    // A sum of frame times, separate from the real-time marks above; SendTapLog sets it back to
    // zero.
    Const::Session::PlayTime += platform::Time::deltaTime();
}

void CoreController::ShowInterstitialVideo(AdCallback callback, std::string placement,
                                           std::vector<LogParam> param) {
    if (DebugAnswered(callback)) return;
    AdsManager* ads = Ads();
    AdNetwork* network = ads ? ads->Network() : nullptr;
    // Nothing was shown, so the clock keeps running and no start event is sent. The load started
    // here serves a later request.
    if (!network || !network->IsInterstitialReady()) {
        if (ads) ads->StartCoroutine(ads->LoadInterstitialVideo());
        if (callback) callback(false);
        return;
    }
    Const::Session::SetTimeScale(0);
    StartInterstitialLog(placement, param);
    // The lambda copies what it needs and does not capture `this`: the coroutine runs on the
    // manager and can outlast this controller.
    ads->StartCoroutine(ads->ShowInterstitialVideo(
        [callback, placement, param](bool isSuccess) {
            FinishInterstitial(callback, isSuccess, placement, param);
        },
        placement));
}

void CoreController::ShowRewardedVideo(AdCallback callback, std::string placement,
                                       std::vector<LogParam> param) {
    if (DebugAnswered(callback)) return;
    AdsManager* ads = Ads();
    Const::Session::SetTimeScale(0);
    // Sent before the manager is checked, so the end event from FinishReward has its start event
    // even when there is no manager.
    StartRewardLog(placement, param);
    if (!ads) {
        // No ad service at all: the same as "none available".
        FinishReward(callback, false, placement, param);
        return;
    }
    ads->StartCoroutine(ads->ShowRewardedVideo(
        [callback, placement, param](bool isComp) { FinishReward(callback, isComp, placement, param); },
        placement));
}

std::vector<LogParam> CoreController::GetAdsParam(AdsType type, const std::string& placement,
                                                  const std::vector<LogParam>& param) {
    std::vector<LogParam> out;
    GetAdsParam(type, placement, param, out);
    return out;
}

void CoreController::GetAdsParam(AdsType, const std::string& placement, const std::vector<LogParam>& param,
                                 std::vector<LogParam>& out) {
    // `out` must not be the same list as `param`, which is read only after this clear. The
    // placement goes first and the caller's parameters follow in their order.
    out.clear();
    out.emplace_back("placement", placement);
    out.insert(out.end(), param.begin(), param.end());
}

namespace {
// An ad's start and end events go out every few minutes of play: each builds its parameters in a
// list kept for it.
std::vector<LogParam>& KeptAdsParams(LogKey key) {
    // One set of lists per thread. The returned reference stays valid, but the next call for the
    // same event rebuilds its contents, so a list has to be sent before it is asked for again.
    // Event_1060_RWDComp uses the default branch; another event would share that list unless it
    // gets its own case and slot.
    thread_local std::vector<LogParam> lists[4];
    switch (key) {
        case LogKey::Event_1000_INTStart:
            return lists[0];
        case LogKey::Event_1010_INTComp:
            return lists[1];
        case LogKey::Event_1050_RWDStart:
            return lists[2];
        default:
            return lists[3];
    }
}
}  // namespace

void CoreController::StartInterstitialLog(const std::string& placement, const std::vector<LogParam>& param) {
    auto& p = KeptAdsParams(LogKey::Event_1000_INTStart);
    GetAdsParam(AdsType::Interstitial, placement, param, p);
    YarrowLog::Send(LogKey::Event_1000_INTStart, p);
}

void CoreController::EndInterstitialLog(bool isSuccess, const std::string& placement,
                                        const std::vector<LogParam>& param) {
    auto& p = KeptAdsParams(LogKey::Event_1010_INTComp);
    GetAdsParam(AdsType::Interstitial, placement, param, p);
    // Added after GetAdsParam has cleared and refilled the list, so results of earlier ads do not
    // pile up.
    p.emplace_back("isSuccess", isSuccess);
    YarrowLog::Send(LogKey::Event_1010_INTComp, p);
}

void CoreController::StartRewardLog(const std::string& placement, const std::vector<LogParam>& param) {
    auto& p = KeptAdsParams(LogKey::Event_1050_RWDStart);
    GetAdsParam(AdsType::Reward, placement, param, p);
    YarrowLog::Send(LogKey::Event_1050_RWDStart, p);
}

void CoreController::EndRewardLog(bool isComp, const std::string& placement,
                                  const std::vector<LogParam>& param) {
    auto& p = KeptAdsParams(LogKey::Event_1060_RWDComp);
    GetAdsParam(AdsType::Reward, placement, param, p);
    p.emplace_back("isSuccess", isComp);
    YarrowLog::Send(LogKey::Event_1060_RWDComp, p);
}

void CoreController::Vibrate(int androidVibrateMilliSeconds, int /*iosSoundID*/) {
    if (!User::Data::IsVibrationActive) return;
    // Switched on: the front end's vibrator, where it has one (the web page).
    if (platform::IVibrator* v = platform::Service<platform::IVibrator>::Get())
        v->Vibrate(androidVibrateMilliSeconds);
}

void CoreController::SendTapLog(const std::string& route) {
    // Goes out on pause as well as on quit, with `route` telling them apart. After 12 taps a pause
    // sends tap_count 12; if 3 more follow before the quit, that event carries tap_count 3 and
    // prev_tap_count 12.
    YarrowLog::Send(LogKey::Event_AppQuit,
                    std::vector<LogParam>{LogParam("tap_count", Const::Session::TapCount),
                                          LogParam("prev_tap_count", Const::Session::PrevTapCount),
                                          LogParam("PlayTime", static_cast<double>(Const::Session::PlayTime)),
                                          LogParam("route", route)});
    Const::Session::PrevTapCount = Const::Session::TapCount;
    Const::Session::TapCount = 0;
    Const::Session::PlayTime = 0;
}

void CoreController::CheckPushNotification() {
    auto intent = LocalPushNotification::GetLastIntent();
    if (!intent) return;
    YarrowLog::Send(
        LogKey::Event_Push_GameOpen,
        std::vector<LogParam>{LogParam("channel", intent->Channel), LogParam("id", intent->Id),
                              LogParam("badgeCount", intent->BadgeCount),
                              LogParam("intentData", intent->IntentData), LogParam("title", intent->Title),
                              LogParam("text", intent->Text), LogParam("os", "Android")});
}

void CoreController::SaveAndLogTaps(const std::string& route) {
    // A pause can arrive before the start-up has loaded anything; saving then would write unloaded
    // values over the player's data. The tap log is sent either way.
    if (User::isDataLoaded) {
        Const::SaveCoin();
        User::Data::StaticSave();
    }
    SendTapLog(route);
}

void CoreController::OnApplicationPause(bool paused) {
    if (paused) SaveAndLogTaps("OnApplicationPause");
}

void CoreController::OnApplicationQuit() { SaveAndLogTaps("OnApplicationQuit"); }
