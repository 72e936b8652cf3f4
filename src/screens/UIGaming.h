#pragma once
// The in-play overlay: a progress gauge (how far the shop's unlock order has come) and objects that
// follow the start of the play.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Graphic.h"
#include "screens/ActiveData.h"

class ShopReleaseObject;

class UIGaming : public platform::Component {
  public:
    struct View {
        platform::Ref<platform::ui::Image> ProgressGauge;
    };
    ActiveData _activeData;
    View _view;

    void Start() override;
    void Update() override;

  private:
    // Per entry of the stage's unlock order, its handle once it was seen open (else empty).
    std::vector<platform::Ref<ShopReleaseObject>> _openSeen;
};
