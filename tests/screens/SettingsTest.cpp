/*
 * Taps through the settings screen opened over a title: its two switches, its two ways of closing
 * and its document links. The fixture swaps the browser opener for one that notes addresses, so a
 * link tap ends in a list instead of a browser. Switch tests follow a tap into the user record,
 * the AudioManager flags, the sounding players and the store; link tests follow it to the opener,
 * the log or the system message. The opener, config overrides and audio flags are shared by the
 * whole process, so the destructor puts them back.
 */
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/SoundManager.h"
#include "framework/SystemMessage.h"
#include "platform/BuildConfig.h"
#include "platform/Log.h"
#include "platform/OpenURL.h"
#include "platform/TempDir.h"
#include "screens/ScreenWorld.h"
#include "screens/UISettings.h"
#include "sound/AudioManager.h"
#include "sound/SoundEffects.h"

namespace {

class SettingsTest : public ScreenWorld {
  protected:
    SettingsTest() {
        // The lambda holds this fixture, so it must not outlive it; the destructor clears it.
        // Returning true reports success, so the reason string stays unused.
        platform::OpenURL::opener = [this](const std::string& url, std::string&) {
            opened.push_back(url);
            return true;
        };
        ui->setUI(UIList::Title);
        settings = ui->setUI<UISettings>(UIList::Settings);
        StepFrames(1);
    }
    ~SettingsTest() override {
        platform::OpenURL::opener = nullptr;
        platform::BuildConfig::ClearOverrides();
        AudioManager::IsActiveBGM = AudioManager::IsActiveSE = true;
    }
    UISettings* settings = nullptr;
    std::vector<std::string> opened;
};

TEST_F(SettingsTest, SwitchesAreSavedAtOnceAndRedrawn) {
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->_btnSound.IsActive);
    Tap(settings->_btnSound.Btn.get());
    EXPECT_FALSE(User::Data::IsSoundActive);
    EXPECT_FALSE(AudioManager::IsActiveBGM);
    EXPECT_FALSE(AudioManager::IsActiveSE);
    EXPECT_FALSE(settings->_btnSound.IsActive);
    EXPECT_FALSE(settings->_btnSound._onImgObj->activeSelf());

    Tap(settings->_btnVibration.Btn.get());
    EXPECT_FALSE(settings->_btnVibration.IsActive);

    // The reload drops the values in memory, so both switches are now read from the store. The
    // test never saves by itself: the taps must have done it.
    ReloadFromStore<User::Data>();
    EXPECT_FALSE(User::Data::IsSoundActive);
    EXPECT_FALSE(User::Data::IsVibrationActive);

    // ReloadFromStore lowered this flag before loading. It is raised by hand, as the ScreenWorld
    // constructor does, so the next tap works on a loaded record.
    User::Data::isDataLoaded = true;
    Tap(settings->_btnSound.Btn.get());
    ReloadFromStore<User::Data>();
    EXPECT_TRUE(User::Data::IsSoundActive);
}

TEST_F(SettingsTest, SwitchingSoundOffSilencesWhatIsSoundingAndOnAgainLetsEffectsPlay) {
    // AudioManager's state is static and would otherwise refer to this scene's objects in later
    // tests; hence the reset here and at the end.
    AudioManager::ResetState();
    SoundManager* sound = Make("sound")->AddComponent<SoundManager>();
    Make("audio")->AddComponent<AudioManager>();
    SoundEffects::RegisterAll(*sound);
    // A coroutine needs a component to run on; a plain one on its own object is enough.
    Make("host")->AddComponent<platform::Component>()->StartCoroutine(AudioManager::Init(SoundEffects::List()));
    AudioManager::PlaySE(SE::Sale);
    platform::AudioSource* sale = sound->UniqueSEPlayer("Sound/SE/Sale");
    ASSERT_TRUE(sale->isPlaying());

    Tap(settings->_btnSound.Btn.get());  // off
    StepFrames(10);
    // Stopped and faded to nothing both count as silent, so the test does not depend on which one
    // the manager uses after ten frames.
    EXPECT_TRUE(!sale->isPlaying() || sale->volume() < 1e-6f) << "the chime that was ringing goes too";
    AudioManager::PlaySE(SE::Coin);
    EXPECT_FALSE(sound->UniqueSEPlayer("Sound/SE/Coin")->isPlaying());

    Tap(settings->_btnSound.Btn.get());  // on
    StepFrames(10);
    // This is the player that was silenced above, so a volume left near zero by the fade would
    // show here.
    AudioManager::PlaySE(SE::Sale);
    EXPECT_TRUE(sale->isPlaying());
    EXPECT_GT(sale->volume(), 0.5f) << "at its own volume again, not where the fade left it";
    AudioManager::ResetState();
}

TEST_F(SettingsTest, ClosingLeavesExactlyOneTitle) {
    // Kept to prove that closing leaves the same title object in place instead of building
    // another; the count below rules out a second registry entry.
    platform::GameObject* title = ui->GetInstance(UIList::Title);
    Tap(settings->_btnClose.get());
    EXPECT_FALSE(ui->CheckInstance(UIList::Settings));
    EXPECT_EQ(ui->GetInstance(UIList::Title), title);
    EXPECT_EQ(std::count(ui->_cashe.begin(), ui->_cashe.end(), UIList::Title), 1);
    // The dimmed background closes too.
    settings = ui->setUI<UISettings>(UIList::Settings);
    StepFrames(1);
    // Its centre lies under the panel: tap a corner.
    platform::Input::QueuePointer(platform::TouchPhase::Began, {20, 20});
    StepFrames(1);
    platform::Input::QueuePointer(platform::TouchPhase::Ended, {20, 20});
    StepFrames(1);
    EXPECT_FALSE(ui->CheckInstance(UIList::Settings));
}

TEST_F(SettingsTest, DocumentLinksOpenTheConfiguredAddresses) {
    Tap(settings->_btnPP.get());
    Tap(settings->_btnToU.get());
    Tap(settings->_btnLisence.get());
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_TRUE(opened[0].ends_with("PrivacyPolicy.html"));
    EXPECT_TRUE(opened[1].ends_with("TermsOfUse.html"));
    EXPECT_TRUE(opened[2].ends_with("license.html"));
}

TEST_F(SettingsTest, ALinkThatIsNotAWebAddressIsRefusedAndReported) {
    // One link has a scheme that is not for the web, the other is empty. Neither may reach the
    // opener, and the refused file address must appear in the log as an error.
    platform::BuildConfig::Override("Links", R"({"PrivacyPolicy": "file:///etc/passwd", "TermsOfUse": ""})");
    Tap(settings->_btnPP.get());
    Tap(settings->_btnToU.get());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(platform::Debug::Contains("file:///etc/passwd", platform::LogLevel::Error));
}

TEST_F(SettingsTest, ALinkWithoutABrowserSaysSoInTheSystemMessage) {
    auto* toast = platform::GameObject::Create("SystemMessage")->AddComponent<SystemMessage>();
    StepFrames(1);
    // A failing opener returns false and gives its reason through the second argument; the message
    // shows that reason after its own fixed beginning.
    platform::OpenURL::opener = [](const std::string&, std::string& why) {
        why = "xdg-open could not be started: No such file or directory";
        return false;
    };
    Tap(settings->_btnLisence.get());
    ASSERT_TRUE(toast->IsShown());
    EXPECT_EQ(toast->Label().text, "Cannot open the browser: xdg-open could not be started: No such file or directory");

    // A bad address configured for a link is told the same way.
    platform::BuildConfig::Override("Links", R"({"TermsOfUse": "file:///etc/passwd"})");
    Tap(settings->_btnToU.get());
    EXPECT_EQ(toast->Label().text, "Cannot open the browser: not a web address");
}

// The real opener: an xdg-open that finds no browser ends a moment later with status 3, and the
// open settings screen tells the player.
TEST_F(SettingsTest, ABrowserThatGivesUpLaterIsToldToo) {
    auto* toast = platform::GameObject::Create("SystemMessage")->AddComponent<SystemMessage>();
    TempDir bin;
    const std::string fake = bin.File("xdg-open");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before anything runs it.
    std::ofstream(fake) << "#!/bin/sh\nexit 3\n";
    // A newly written file is not executable, and the script could not be started without this.
    chmod(fake.c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH becomes this one directory, so a lookup of xdg-open finds the script and no installed
    // one. The script names its shell by full path and needs no PATH itself.
    setenv("PATH", bin.Path().c_str(), 1);
    platform::OpenURL::opener = nullptr;
    Tap(settings->_btnPP.get());
    // Waits for the child process to end, not for a time.
    for (int i = 0; i < 500 && !toast->IsShown(); ++i) {
        // At most 500 rounds of 10 ms, about five seconds, so a message that never comes fails the
        // test instead of hanging it.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        StepFrames(1);
    }
    // Restored before the assertion, which leaves the function on failure and would pass the
    // changed PATH on to later tests.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(toast->IsShown());
    EXPECT_NE(toast->Label().text.find("no program to open web pages"), std::string::npos) << toast->Label().text;
}

}  // namespace
