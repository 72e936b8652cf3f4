#pragma once
// The suggest-reward panel. The skin view closes it when it opens.
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "screens/UIBase.h"

class UISuggestReward : public UIBase {
  public:
    platform::Ref<platform::ui::Button> CloseBtn;

    void Start() override;
    // Reports the open panel done and removes it; nothing when none is open.
    static void Close();
    static bool IsDisp();
};
