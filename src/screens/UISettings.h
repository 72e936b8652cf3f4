#pragma once
// The settings screen: sound and vibration switches, saved at once, and the privacy policy,
// terms of use and licence documents, opened in the device's browser. A link that cannot be
// opened says so in the system message, with the system's reason.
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
    // Watches for a browser that was started but gave up.
    void Update() override;
    static void ShowLinkFailure(const std::string& why);

    void OnSoundTap();
    void OnVibrationTap();
    void Close();
    void UpdateButtons();
};
