/*
 * Shows or hides a button's on, off and selection objects, skipping references that read empty.
 */
#include "screens/BtnOnOff.h"

void BtnOnOff::SetBtnActive(bool isActive) {
    IsActive = isActive;
    if (_onImgObj) _onImgObj->SetActive(isActive);
    if (_offImgObj) _offImgObj->SetActive(!isActive);
}

void BtnOnOff::SetSelect(bool isSelect) {
    if (_selectImgObj) _selectImgObj->SetActive(isSelect);
}
