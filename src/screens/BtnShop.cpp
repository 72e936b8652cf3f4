/*
 * Records each state in its flag and applies it to the matching lists, with on and off always
 * opposite; references that read empty are skipped.
 */
#include "screens/BtnShop.h"

namespace {
void SetAll(const BtnShop::Objs& objs, bool active) {
    for (const auto& o : objs)
        if (o) o->SetActive(active);
}
}  // namespace

void BtnShop::SetBtnActive(bool isActive) {
    IsActive = isActive;
    SetAll(_onObjList, isActive);
    SetAll(_offObjList, !isActive);
}

void BtnShop::SetSelect(bool isSelect) {
    IsSelect = isSelect;
    SetAll(_selectObList, isSelect);
}

void BtnShop::SetAdActive(bool isActive) {
    IsAdActive = isActive;
    SetAll(_adObjList, isActive);
}
