#pragma once
// A small screen announcing the next reward; its next button finishes it.
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "screens/UIBase.h"

class UINextReward : public UIBase {
  public:
    platform::Ref<platform::ui::Button> NextBtn;

    void Start() override;
};
