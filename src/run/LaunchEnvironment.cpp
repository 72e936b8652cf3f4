/*
 * Sets up the process-wide services a run depends on and takes them down again. Begin seeds the
 * random generator, resets input, optionally installs a fake clock, clears the records in memory
 * and then picks the store: in memory, or SQLite when a data directory is given. During the run
 * FollowFrames moves the fake clock, and SaveAll pushes the records out. The destructor undoes
 * only what Begin recorded as installed.
 */
#include "run/LaunchEnvironment.h"

#include <cmath>

#include "persistence/JsonSaveData.h"
#include "persistence/User.h"
#include "persistence/UserData.h"
#include "persistence/UserLoginBonus.h"
#include "persistence/UserMission.h"
#include "persistence/UserShopUnlockData.h"
#include "platform/DataDir.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SqlitePrefsBackend.h"
#include "platform/Time.h"
#include "play/Const.h"
#include "play/ConstSession.h"
#include "play/Game.h"
#include "shop/Clerk.h"
#include "shop/FacilityStore.h"

namespace run {

LaunchEnvironment::~LaunchEnvironment() {
    // Uninstalled here because _clock is freed right after this body, and the service would keep a
    // dangling pointer.
    if (_clock) platform::Clock::Install(nullptr);
    if (_begun) {
        platform::Prefs::Shutdown();
        platform::Prefs::Install(nullptr);
        if (_dataDir) platform::DataDir::ClearOverride();
    }
}

void LaunchEnvironment::Begin(const LaunchOptions& o) {
    platform::Random::InitState(o.Seed);
    platform::Input::Reset();
    platform::Input::SetScreenSize(o.ScreenWidth, o.ScreenHeight);
    if (o.ClockStart) {
        // The device's zone is taken as UTC: the local reading given is the clock's reading.
        _clockStart = *o.ClockStart;
        _clock = std::make_unique<platform::FakeClock>(_clockStart, 0);
        platform::Clock::Install(_clock.get());
    }

    ForgetRecords();

    if (o.DataDir.empty()) {
        platform::Prefs::Install(nullptr);
        if (o.StartSave) {
            // Each value holds exactly one of the three types, so one setter runs per key.
            for (const auto& [key, value] : *o.StartSave) {
                if (const auto* i = std::get_if<int32_t>(&value)) platform::Prefs::SetInt(key, *i);
                if (const auto* f = std::get_if<float>(&value)) platform::Prefs::SetFloat(key, *f);
                if (const auto* t = std::get_if<std::string>(&value)) platform::Prefs::SetString(key, *t);
            }
            platform::Prefs::Save();
        }
    } else {
        // InstallInDataDir takes no path, so the override has to be in place before it runs.
        platform::DataDir::SetOverride(o.DataDir);
        platform::SqlitePrefsBackend::InstallInDataDir();
        _dataDir = true;
    }
    _begun = true;
}

// Touches memory only. Changes not yet saved are lost, so SaveAll must come first if they matter.
void LaunchEnvironment::ForgetRecords() {
    User::Data::Reset();
    User::ShopUnlockData::Reset();
    User::Mission::Reset();
    User::LoginBonus::Reset();
    User::isDataLoaded = false;
    Const::ResetReleaseData();
    Const::UnloadCoin();
    Const::Session::Reset();
    JsonSaveData::Data = JsonSaveData{};
    Game::Reset();
    Clerk::_clerkCount = 0;
}

// Counts from the start time, not from the last call, so rounding never adds up: 2.7 seconds into
// the run the clock reads start + 2.
void LaunchEnvironment::FollowFrames() {
    if (_clock)
        _clock->Set(_clockStart + static_cast<int64_t>(std::floor(platform::Time::unscaledTimeAsDouble())));
}

void LaunchEnvironment::SaveAll() {
    Const::CheckSaveReleaseData();
    Const::SaveCoin();
    User::Data::StaticSave();
    User::ShopUnlockData::StaticSave();
    platform::Prefs::Save();
}

}  // namespace run
