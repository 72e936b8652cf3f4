#pragma once
// A game scene's screens, headless: the registry on its canvas, an in-memory store with loaded
// records, a fake clock, a fresh play record and zero coins. Tap() presses and releases a
// finger on a button's centre.
#include <gtest/gtest.h>

#include <memory>

#include "content/ScreenTemplates.h"
#include "persistence/UserData.h"
#include "persistence/UserShopUnlockData.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/MemoryPrefsBackend.h"
#include "platform/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play/Const.h"
#include "play/Game.h"
#include "screens/UIManager.h"
#include "support/FakeServices.h"
#include "support/HeadlessWorld.h"

class ScreenWorld : public testing_support::HeadlessWorld {
  protected:
    ScreenWorld() {
        platform::Clock::Install(&clock);
        platform::Input::SetScreenSize(1080, 1920);
        platform::ui::Canvas::ResetInput();
        platform::Prefs::Install(std::make_unique<platform::BorrowedPrefsBackend>(disk));
        User::Data::Reset();
        User::ShopUnlockData::Reset();
        User::Data::isDataLoaded = true;
        User::ShopUnlockData::isDataLoaded = true;
        Game::Reset();
        Const::Coin = Util::FloatInfinityNumber(0.0f);
        UIManager::UsePrefabOverride = false;
        UIManager::Templates = ScreenTemplates::Map();
        ui = UIManager::CreateInScene();
        ui->Init();
    }
    ~ScreenWorld() override {
        engine.DestroyAll();
        UIManager::UsePrefabOverride = false;
        UIManager::PrefabOverride.clear();
        platform::ui::Canvas::ResetInput();
        User::Data::Reset();
        User::ShopUnlockData::Reset();
        platform::Prefs::Install(nullptr);
        platform::Clock::Install(nullptr);
    }

    // Reads a record back from what was flushed, as the next launch would.
    template <typename Record>
    void ReloadFromStore() {
        Record::Reset();
        Record::isDataLoaded = false;
        Record::StaticLoad();
    }

    void Tap(platform::ui::Button* b) {
        ASSERT_NE(b, nullptr);
        const platform::Vector2 c = platform::ui::Canvas::CanvasToScreen(
            b->gameObject()->GetComponent<platform::ui::RectTransform>()->GetCanvasRect().center());
        platform::Input::QueuePointer(platform::TouchPhase::Began, c);
        StepFrames(1);
        platform::Input::QueuePointer(platform::TouchPhase::Ended, c);
        StepFrames(1);
    }

    platform::FakeClock clock{1700000000, 9 * 3600};
    platform::MemoryPrefsBackend disk;
    UIManager* ui = nullptr;
    // What the screens ask of the controllers (it does what an absent controller would).
    testing_support::RecordingScreenHost host;
    testing_support::ScopedService<IScreenHost> hostInstalled{&host};
};
