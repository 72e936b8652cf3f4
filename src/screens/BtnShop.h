#pragma once
// A shop button's look: lists of objects for on, off, selected and "unlock by video".
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

struct BtnShop {
    using Objs = std::vector<platform::Ref<platform::GameObject>>;
    platform::Ref<platform::ui::Button> Btn;
    Objs _onObjList, _offObjList, _selectObList, _adObjList;
    bool IsActive = false;
    bool IsSelect = false;
    bool IsAdActive = false;

    void SetBtnActive(bool isActive);
    void SetSelect(bool isSelect);
    void SetAdActive(bool isActive);
};
