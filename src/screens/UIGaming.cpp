#include "screens/UIGaming.h"

#include "shop/ShopReleaseObject.h"
#include "shop/StageBase.h"

void UIGaming::Start() {
    if (_view.ProgressGauge) _view.ProgressGauge->fillAmount = 0;
    _activeData.Init();
}

void UIGaming::Update() {
    // The play never ends in this game, so the gauge tells how far the unlock order has come.
    StageBase* stage = StageBase::Inst;
    if (!_view.ProgressGauge || !stage || stage->ReleaseOrderList.empty()) return;
    const auto& list = stage->ReleaseOrderList;
    if (_openSeen.size() != list.size()) _openSeen.assign(list.size(), {});
    int open = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const platform::Ref<ShopReleaseObject>& o = list[i];
        // An unlockable once open stays open for its life: seen open, its handle alone tells
        // whether it still is, and the object itself (far apart in memory) is not read again.
        if (o == _openSeen[i]) {
            open += static_cast<bool>(o);
            continue;
        }
        if (const ShopReleaseObject* obj = o.get(); obj && obj->IsReleased()) {
            ++open;
            _openSeen[i] = o;
        }
    }
    _view.ProgressGauge->fillAmount = static_cast<float>(open) / static_cast<float>(list.size());
}
