#pragma once
// The welcome bonus: a one-time claim flag.
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "screens/UIBase.h"

class UIWelcomeBonus : public UIBase {
  public:
    platform::Ref<platform::ui::Button> _btnClaim;

    void Start() override;
    void Claim();
};
