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
    // Builds dot `index` of `count` beside the template (set by the screen's template).
    std::function<BtnOnOff(platform::Transform* parent, int index, int count)> _makePageingDot;
    platform::Ref<platform::ui::Text> _skinDiscription;
    std::vector<BtnOnOff> _pageingDotList;
    int32_t _pageID = 0;
    int32_t _startSkinID = 0;

    void Start() override;
    // A locked skin picked for a look is never what the store keeps: going to the background
    // or quitting puts the owned one back (and saves it); coming back shows the look again.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void UpdatePage();
    int32_t GetBtnId(int32_t i) const { return i + _pageID * static_cast<int32_t>(_btnSkinList.size()); }
    // Pages of skin buttons the skin table fills (at least one).
    int32_t PageCount() const;

    void OnSkinTap(int32_t i);
    // Moves between the first and the last page, never past them.
    void MovePage(int32_t delta);
    void Close();

  private:
    static void OnRewardEnd(platform::Ref<UISkin> self, int32_t skinID, bool completed);
    void KeepOwnedSkin();

    int32_t _lookSkinID = -1;  // the locked skin put aside while in the background
    bool _closed = false;
};
