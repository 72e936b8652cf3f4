#include "screens/UIGaming.h"

void UIGaming::Start() {
    if (_view.ProgressGauge) _view.ProgressGauge->fillAmount = 0;
    _activeData.Init();
}
