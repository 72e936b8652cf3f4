#pragma once
// A reward pop-up: a completed rewarded video or the no-thanks button closes it.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

class UIRewardPopup : public platform::Component {
  public:
    platform::Ref<platform::ui::Button> AdsBtn;
    platform::Ref<platform::ui::Button> NoThanksBtn;

    void Start() override;
    void OnAdsTap();
    static void Close();
};
