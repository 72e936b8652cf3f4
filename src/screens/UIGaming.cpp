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
    int open = 0;
    for (const auto& o : stage->ReleaseOrderList) open += o && o->IsReleased();
    _view.ProgressGauge->fillAmount =
        static_cast<float>(open) / static_cast<float>(stage->ReleaseOrderList.size());
}
