#pragma once
// A clean save world: an in-memory store, every record back to a fresh process, a fake clock
// and a captured log. "Relaunch()" drops the process state and reloads from what was flushed.
#include <gtest/gtest.h>

#include <memory>

#include "persistence/JsonSaveData.h"
#include "persistence/UserData.h"
#include "persistence/UserLoginBonus.h"
#include "persistence/UserMission.h"
#include "persistence/UserShopUnlockData.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MemoryPrefsBackend.h"
#include "platform/Prefs.h"

class SaveFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Clock::Install(&clock);
        platform::Debug::SetCapture(true);
        platform::Debug::ClearCaptured();
        platform::Prefs::ClearProblem();
        ResetProcess();
    }
    void TearDown() override {
        platform::Prefs::Install(nullptr);
        platform::Clock::Install(nullptr);
        platform::Debug::SetCapture(false);
        platform::Debug::ClearCaptured();
    }

    // A new process over the same flushed data.
    void Relaunch() { ResetProcess(); }

    const platform::PrefsMap& Stored() const { return disk.Committed(); }

    platform::FakeClock clock{1700000000, 9 * 3600};
    platform::MemoryPrefsBackend disk;

  private:
    void ResetProcess() {
        platform::Prefs::Install(std::make_unique<platform::BorrowedPrefsBackend>(disk));
        User::isDataLoaded = false;
        User::Data::Reset();
        User::LoginBonus::Reset();
        User::ShopUnlockData::Reset();
        User::Mission::Reset();
        JsonSaveData::Data = JsonSaveData{};
    }
};
