#pragma once
// The revive offer after a lost play: a rewarded video revives, whatever its outcome; the next
// button goes on to the result.
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "screens/UIBase.h"

class UIRevive : public UIBase {
  public:
    platform::Ref<platform::ui::Button> AdsBtn;
    platform::Ref<platform::ui::Button> NextBtn;

    void Start() override;
    void OnAdsTap();
    void OnNextTap();
    bool IsWaitingForVideo() const { return _isWaitingForVideo; }

  private:
    static void OnVideoEnd(platform::Ref<UIRevive> self);

    bool _isWaitingForVideo = false;
};
