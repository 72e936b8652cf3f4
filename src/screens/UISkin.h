#pragma once
// The skin view: pages of skin buttons, selection, and unlocking a skin for a rewarded video.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "screens/BtnOnOff.h"
#include "screens/BtnShop.h"

class UISkin : public platform::Component {
  public:
    platform::Ref<platform::ui::Button> _btnClose;
    std::vector<BtnShop> _btnSkinList;                             // one page, in order
    std::vector<platform::Ref<platform::ui::Button>> _btnPageing;  // 0 previous, 1 next
    platform::Ref<platform::GameObject> _pageingDot;               // the hidden dot template
    // Builds one dot next to the template (set by the screen's template).
    std::function<BtnOnOff(platform::Transform* parent)> _makePageingDot;
    platform::Ref<platform::ui::Text> _skinDiscription;
    std::vector<BtnOnOff> _pageingDotList;
    int32_t _pageID = 0;
    int32_t _startSkinID = 0;

    void Start() override;
    void UpdatePage();
    int32_t GetBtnId(int32_t i) const { return i + _pageID * static_cast<int32_t>(_btnSkinList.size()); }

    void OnSkinTap(int32_t i);
    void MovePage(int32_t delta);
    void Close();

  private:
    static void OnRewardEnd(platform::Ref<UISkin> self, int32_t skinID, bool completed);
};
