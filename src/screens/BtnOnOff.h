#pragma once
// A button's look with an on object, an off object and a selection mark.
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

struct BtnOnOff {
    platform::Ref<platform::ui::Button> Btn;
    platform::Ref<platform::GameObject> _onImgObj;
    platform::Ref<platform::GameObject> _offImgObj;
    platform::Ref<platform::GameObject> _selectImgObj;
    bool IsActive = false;

    void SetBtnActive(bool isActive);
    void SetSelect(bool isSelect);
};
