/*
 * Flips the sound and vibration switches and opens the documents in the browser. Each switch
 * changes its flag in User::Data, saves it and lets UpdateButtons redraw from the flags, so the
 * buttons hold no state of their own to keep in step. A link can fail at the tap or later, when
 * Update picks the failure up; both ways end in ShowLinkFailure. Closing replaces this screen with
 * the title.
 */
#include "screens/UISettings.h"

#include "framework/SystemMessage.h"
#include "persistence/UserData.h"
#include "platform/BuildConfig.h"
#include "platform/OpenURL.h"
#include "screens/UIManager.h"
#include "sound/AudioManager.h"

std::string UISettings::URL_PP() { return platform::BuildConfig::GetString("Links", "PrivacyPolicy", ""); }
std::string UISettings::URL_TOU() { return platform::BuildConfig::GetString("Links", "TermsOfUse", ""); }
std::string UISettings::URL_LISENCE() { return platform::BuildConfig::GetString("Links", "License", ""); }

namespace {
void WireLink(const platform::Ref<platform::ui::Button>& button, std::string (*address)()) {
    if (!button) return;
    // Handlers already on the button are dropped, so wiring it again does not make one tap open
    // several pages.
    button->onClick.Clear();
    // Read at the tap, so a corrected configuration needs no new screen; a bad one is refused.
    button->onClick.Add([address] {
        if (std::string why; !platform::OpenURL::Open(address(), &why)) UISettings::ShowLinkFailure(why);
    });
}
}  // namespace

void UISettings::Start() {
    platform::Ref<UISettings> self(this);
    if (_btnSound.Btn)
        _btnSound.Btn->onClick.Add([self] {
            if (self) self->OnSoundTap();
        });
    if (_btnVibration.Btn)
        _btnVibration.Btn->onClick.Add([self] {
            if (self) self->OnVibrationTap();
        });
    WireLink(_btnPP, &URL_PP);
    WireLink(_btnToU, &URL_TOU);
    WireLink(_btnLisence, &URL_LISENCE);
    if (_btnClose)
        _btnClose->onClick.Add([self] {
            if (self) self->Close();
        });
    if (_tapGuard)
        _tapGuard->onClick.Add([self] {
            if (self) self->Close();
        });
    // Gives the switches their look from the stored flags before the first tap.
    UpdateButtons();
}

void UISettings::Update() {
    if (std::string why; platform::OpenURL::TakeLateFailure(why)) ShowLinkFailure(why);
}

void UISettings::ShowLinkFailure(const std::string& why) {
    // An opaque panel: the message lies over the screen's buttons.
    SystemMessage::Start("Cannot open the browser: " + why, 3.0f, 1.0f, 1.0f);
}

void UISettings::OnSoundTap() {
    const bool on = !User::Data::IsSoundActive;
    User::Data::IsSoundActive = on;
    // Music and effects have separate flags but follow the one switch; both are set before
    // playback is resumed or stopped below.
    AudioManager::IsActiveBGM = on;
    AudioManager::IsActiveSE = on;
    User::Data::StaticSave();
    UpdateButtons();
    if (on) {
        AudioManager::ResumeBGM();
        AudioManager::NotDuplicatePlay(SE::BGM);
    } else {
        // Whatever is still sounding goes too, not only what would start from now on.
        AudioManager::StopAllNotDuplicatePlay();
        AudioManager::StopAll(0);
        AudioManager::PauseBGM();
    }
}

void UISettings::OnVibrationTap() {
    User::Data::IsVibrationActive = !User::Data::IsVibrationActive;
    User::Data::StaticSave();
    UpdateButtons();
}

void UISettings::Close() {
    UIManager* ui = UIManager::Inst();
    if (!ui) return;
    // The removal may take this screen away, so what follows uses only the local ui pointer and no
    // member.
    ui->removeUI(UIList::Settings);
    ui->setUI(UIList::Title);
}

void UISettings::UpdateButtons() {
    _btnSound.SetBtnActive(User::Data::IsSoundActive);
    _btnVibration.SetBtnActive(User::Data::IsVibrationActive);
}
