#pragma once
// The settings screen: sound and vibration switches, saved at once, and the privacy policy,
// terms of use and licence documents, opened in the device's browser.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "screens/BtnOnOff.h"

class UISettings : public platform::Component {
  public:
    BtnOnOff _btnSound;
    BtnOnOff _btnVibration;
    platform::Ref<platform::ui::Button> _btnPP, _btnToU, _btnLisence;
    platform::Ref<platform::ui::Button> _btnClose;
    platform::Ref<platform::ui::Button> _tapGuard;

    // The document addresses, from the build configuration ("Links").
    static std::string URL_PP();
    static std::string URL_TOU();
    static std::string URL_LISENCE();

    void Start() override;

    void OnSoundTap();
    void OnVibrationTap();
    void Close();
    void UpdateButtons();
};
