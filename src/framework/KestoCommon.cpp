/*
 * Gathers the common services on one kept object and holds the launch back until they are ready.
 * OnRuntimeInit loads the common scene, Awake claims the instance slot, and Start runs a coroutine
 * that waits for the services, reads or creates the application record and asks NTP for the time.
 * The answer sets the clock and the flag that Init waits on. When the app comes back from the
 * background in the game scene, the time is requested again unless an ad is showing.
 */
#include "framework/KestoCommon.h"

#include "framework/KestoAppDefine.h"
#include "framework/KestoCommonSaveLoad.h"
#include "framework/KestoUL/Utils/Prefs.h"
#include "framework/LoadingManager.h"
#include "framework/NTP.h"
#include "framework/TimeManager.h"
#include "framework/TimerManager.h"
#include "platform/Engine.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {

bool ActiveSceneIs(const char* name) {
    platform::Engine* e = platform::Engine::Current();
    platform::Scene* s = e ? e->GetActiveScene() : nullptr;
    return s && s->name == name;
}

}  // namespace

void KestoCommon::ResetServices() {
    _isInitNotification = false;
    _isInitTenjin = false;
}

platform::Co KestoCommon::Init() {
    co_await platform::WaitWhile([] { return Inst() == nullptr; });
    // Null is tested again because the instance may go away between two polls.
    co_await platform::WaitWhile([] { return Inst() == nullptr || !Inst()->Initialized(); });
}

void KestoCommon::OnRuntimeInit() {
    // With the slot cleared, the next KestoCommon to awake takes it instead of destroying itself
    // as a duplicate.
    _inst.Reset();
    if (ActiveSceneIs(KestoAppDefine::SceneName::Common)) return;
    platform::Debug::Log("Load Common-Scene.");
    if (platform::Engine* e = platform::Engine::Current())
        e->LoadScene(KestoAppDefine::SceneName::Common, platform::LoadSceneMode::Additive);
}

std::string KestoCommon::ConvertTimeText(double time) {
    if (!(time >= 1)) return "";  // also NaN
    // Beyond this the text would be meaningless and the conversion undefined.
    const double capped = time < 9.0e15 ? time : 9.0e15;
    const int64_t total = static_cast<int64_t>(capped);
    // Units that are zero are left out: 90061 gives "1day1h1m1s" and 3605 gives "1h5s".
    const int64_t days = total / 86400, hours = total % 86400 / 3600, minutes = total % 3600 / 60,
                  seconds = total % 60;
    std::string out;
    if (days > 0) out += std::to_string(days) + "day";
    if (hours > 0) out += std::to_string(hours) + "h";
    if (minutes > 0) out += std::to_string(minutes) + "m";
    if (seconds > 0) out += std::to_string(seconds) + "s";
    return out;
}

void KestoCommon::Awake() {
    // A second instance destroys its whole object and leaves the first in the slot.
    if (KestoCommon* current = Inst(); current && current != this) {
        platform::Destroy(gameObject());
        return;
    }
    _inst = this;
    for (const auto& obj : _dontDestroyOnLoads)
        if (obj) platform::DontDestroyOnLoad(obj.get());
    _initialized = false;
}

void KestoCommon::OnDestroy() {
    if (!_inst.get()) _inst.Reset();
}

void KestoCommon::Start() {
    // Only the instance holding the slot may run the launch sequence.
    if (Inst() != this) return;
    // The scene builder may fill the list after the component was added.
    platform::DontDestroyOnLoad(gameObject());
    for (const auto& obj : _dontDestroyOnLoads)
        if (obj) platform::DontDestroyOnLoad(obj.get());
    StartCoroutine(StartSequence(this));
}

platform::Co KestoCommon::StartSequence(platform::Ref<KestoCommon> self) {
    SetTargetFrameRate(kTargetFrameRate);

    // A missing service keeps the launch waiting here; there is no time-out.
    co_await platform::WaitUntil([] {
        // Fetched anew at each poll, so services installed during the wait are noticed; the
        // fallback answers null for its three.
        ICommonServices& s = ICommonServices::Get();
        return s.SoundManager() && TimeManager::Inst() && s.AdsManager() && s.AnalyticsManager();
    });
    if (!self) co_return;
    ::LoadingManager* loading = LoadingManager::Inst();  // logs the error when there is none
    // Leaving here keeps _initialized false, so a caller of Init goes on waiting.
    if (!loading) co_return;

    ICommonServices& s = ICommonServices::Get();
    self->TimeManager = TimeManager::Inst();
    self->AdsManager = s.AdsManager();
    self->LoadingManager = loading;
    self->AnalyticsManager = s.AnalyticsManager();
    // RequireComponent reuses what is already on the object, such as the builder's TimerManager,
    // and adds what is not.
    self->SaveLoadManager = self->RequireComponent<KestoCommonSaveLoad>();
    self->TimerManager = self->RequireComponent<::TimerManager>();
    self->RequireComponent<platform::HttpPoller>();

    self->SetAppDataKey();
    // AppDataExists also fills AppData when it returns true, so just the other case is left to
    // handle.
    if (!self->AppDataExists()) {
        // Starts from a blank record because Initialize sets only the identifier, launch time and
        // volumes.
        self->AppData = KestoAppData{};
        self->AppData.Initialize(NTP::ToUnixTime());
    }

    self->_ntp = self->RequireComponent<NTP>();
    // The captured Ref turns null if the object is destroyed, so a late answer is dropped.
    self->_ntp->GetTimestamp([self](std::optional<int64_t> t) {
        if (self) self->OnTimestamp(t);
    });
}

void KestoCommon::OnTimestamp(std::optional<int64_t> t) {
    platform::Debug::Log("NTP: " + (t ? std::to_string(*t) : std::string()));
    // Without an answer the launch still completes, on the time from NTP::ToUnixTime().
    AppData.LastLaunchTimeUnix = t ? *t : NTP::ToUnixTime();
    if (::TimeManager* tm = TimeManager.get()) tm->SetStartTimeUnix(AppData.LastLaunchTimeUnix);
    ICommonServices::Get().SendDirectEvent("test", {{"score", 12345}});
    // Set last, since it releases the callers of Init, who may then rely on the record and the
    // start time.
    _initialized = true;
}

bool KestoCommon::AppDataExists() {
    if (!KestoUL::Utils::Prefs::Check(_appDataKey)) return false;
    std::optional<KestoAppData> loaded = KestoUL::Utils::Prefs::Load<KestoAppData>(_appDataKey);
    if (!loaded) {
        // Treated as absent for this launch; the stored text is left as it is.
        platform::Debug::LogWarning("The application record \"" + _appDataKey +
                                    "\" does not read back; using a new one");
        return false;
    }
    AppData = std::move(*loaded);
    return true;
}

void KestoCommon::DeleteAppData() { KestoUL::Utils::Prefs::Delete(_appDataKey); }

void KestoCommon::InitializeLocalNotification() {
    if (_isInitNotification) return;
    _isInitNotification = true;
    ICommonServices& s = ICommonServices::Get();
    s.RegisterNotificationChannel("1", "Quorvale", "PushNotification");
    s.RequestNotificationPermission();
}

void KestoCommon::InitializeTenjin(std::function<void()> callback) {
    if (!_isInitTenjin) {
        _isInitTenjin = true;
        ICommonServices::Get().ConnectAttribution();
    }
    // Runs on repeated calls too, and does not wait for the connection to succeed.
    if (callback) callback();
}

void KestoCommon::TenjinConnect() {
    // Connects again on a return to the app, but not before InitializeTenjin has made the first
    // connection.
    if (_isInitTenjin) ICommonServices::Get().ConnectAttribution();
}

void KestoCommon::ReRegisterLocalNotification() { ICommonServices::Get().ClearAllNotifications(); }

void KestoCommon::OnApplicationPause(bool paused) {
    if (Inst() != this || !ActiveSceneIs(KestoAppDefine::SceneName::MainGame)) return;
    if (paused) {
        platform::Debug::Log("バックグラウンドに行った");
        ReRegisterLocalNotification();
        return;
    }
    platform::Debug::Log("復帰した");
    ReRegisterLocalNotification();
    TenjinConnect();
    // An ad on screen skips just the time request; notifications and attribution are already dealt
    // with above.
    if (ICommonServices::Get().IsAdShowing()) {
        platform::Debug::Log("再生中");
        return;
    }
    Resync();
}

// Unlike OnTimestamp, this sets the current time rather than the start time and leaves
// LastLaunchTimeUnix as it was.
void KestoCommon::Resync() {
    NTP* ntp = _ntp.get();
    if (!ntp) return;
    platform::Ref<KestoCommon> self = this;
    ntp->GetTimestamp([self](std::optional<int64_t> t) {
        if (!self) return;
        platform::Debug::Log("NTP: " + (t ? std::to_string(*t) : std::string()));
        if (::TimeManager* tm = self->TimeManager.get()) tm->SetCurrentTimeUnix(t ? *t : NTP::ToUnixTime());
    });
}
