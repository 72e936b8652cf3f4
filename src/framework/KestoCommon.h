#pragma once
// The common services: the object in the "Common" scene that outlives every scene. It waits for
// the services to register, reads the application record, takes the network time (or the device
// clock) and then reports itself Initialized; everything that needs the services waits for that.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/ComponentBase.h"
#include "framework/ICommonServices.h"
#include "framework/KestoAppData.h"
#include "platform/Co.h"
#include "platform/Ref.h"

class TimeManager;
class LoadingManager;
class TimerManager;
class NTP;
class KestoCommonSaveLoad;
namespace platform {
class GameObject;
}

class KestoCommon : public KestoUL::Behaviour::ComponentBase {
  public:
    static constexpr const char* APP_DATA_KEY = "app_data_dev";

    static KestoCommon* Inst() { return _inst.get(); }
    // Ends when the common services exist and are initialised.
    static platform::Co Init();

    // The services above the framework are reached through ICommonServices (installed at boot).
    // Forgets the once-per-run guards (a new run; tests).
    static void ResetServices();

    // Before the first scene's objects start: forgets the instance and, unless "Common" is the
    // active scene, loads it additively.
    static void OnRuntimeInit();

    // Seconds as "1day2h3m4s", each part only when above 0; "" for 0 or less.
    static std::string ConvertTimeText(double time);

    platform::Ref<::TimeManager> TimeManager;
    platform::Ref<platform::Component> AdsManager;
    platform::Ref<::LoadingManager> LoadingManager;
    platform::Ref<platform::Component> AnalyticsManager;
    platform::Ref<::TimerManager> TimerManager;
    platform::Ref<KestoCommonSaveLoad> SaveLoadManager;
    // Parents for screens that keep to the display's safe area; the offline screen opens under
    // the front one.
    platform::Ref<platform::GameObject> SafeAreaRtr;
    platform::Ref<platform::GameObject> SafeAreaFrontSplashRtr;
    // Objects kept across scene changes (set by the scene builder before the first frame).
    std::vector<platform::Ref<platform::GameObject>> _dontDestroyOnLoads;

    KestoAppData AppData;

    bool Initialized() const { return _initialized; }
    const std::string& AppDataKey() const { return _appDataKey; }

    bool AppDataExists();
    void SetAppDataKey() { _appDataKey = APP_DATA_KEY; }
    void DeleteAppData();
    // This game never writes the application record.
    void SaveAppData() {}

    void InitializeLocalNotification();
    void InitializeTenjin(std::function<void()> callback);
    void TenjinConnect();
    void ReRegisterLocalNotification();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    static constexpr int kTargetFrameRate = 60;
    // The frame rate asked of the window program (it reads this; headless runs ignore it).
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

  private:
    static platform::Co StartSequence(platform::Ref<KestoCommon> self);
    void OnTimestamp(std::optional<int64_t> t);
    void Resync();

    bool _initialized = false;
    std::string _appDataKey;
    platform::Ref<NTP> _ntp;
    static inline platform::Ref<KestoCommon> _inst;
    static inline bool _isInitNotification = false;
    static inline bool _isInitTenjin = false;
    static inline int _targetFrameRate = 0;
};
