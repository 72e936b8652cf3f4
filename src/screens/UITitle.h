#pragma once
// The title screen, which stays up during play as the heads-up layer: stage label, retry,
// settings and skin buttons, and objects that follow the start of the play.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "screens/ActiveData.h"

class UITitle : public platform::Component {
  public:
    struct TitleView {
        platform::Ref<platform::GameObject> GameBeginButton;
        platform::Ref<platform::ui::Button> SettingButton;
        platform::Ref<platform::GameObject> UpgradePanel;
    };

    TitleView _uiTitle;
    ActiveData _activeData;
    platform::Ref<platform::ui::Button> RetryButton;
    platform::Ref<platform::ui::Button> SkinButton;
    platform::Ref<platform::ui::Text> TLevel;

    void Start() override;
    void BtnTitleTap();
};
