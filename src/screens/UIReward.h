#pragma once
// A small reward screen: its buttons stay hidden until DispBtns shows the next button.
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "screens/UIBase.h"

class UIReward : public UIBase {
  public:
    platform::Ref<platform::ui::Button> NextBtn;
    platform::Ref<platform::ui::Button> AdsBtn;
    platform::Ref<platform::ui::Button> NoThanksBtn;

    void Start() override;
    void DispBtns();
    void EndReward() { SetIsDone(true); }

  private:
    bool _isBtnsShown = false;  // DispBtns came before Start: the next button stays shown
};
