#pragma once
// The fail screen: the play's coins paid once more as a consolation, and a roulette whose
// multiplier a rewarded video applies to them.
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "screens/Roulette.h"
#include "screens/UIBase.h"

class UIFail : public UIBase {
  public:
    struct View {
        platform::Ref<platform::ui::Button> NextBtn;
        platform::Ref<platform::ui::Button> AdsBtn;
        platform::Ref<Roulette> _roulette;
    };
    static constexpr UICloseType CloseType = UICloseType::Wait;

    View _ui;
    float _rouletteRatio = 1;

    void Start() override;
    void OnNextTap();
    void OnAdsTap();
    // A video was asked for and has not answered yet.
    bool IsWaitingForVideo() const { return _isWaitingForVideo; }

  private:
    static void OnVideoEnd(platform::Ref<UIFail> self, bool completed);

    bool _isWaitingForVideo = false;
};
