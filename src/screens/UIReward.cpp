/*
 * Hides its buttons at start; DispBtns reveals the next button, whose tap finishes the screen.
 */
#include "screens/UIReward.h"

#include "platform/GameObject.h"

void UIReward::Start() {
    // If DispBtns ran before Start, the flag keeps NextBtn visible.
    for (platform::ui::Button* b : {NextBtn.get(), AdsBtn.get(), NoThanksBtn.get()})
        if (b && !(b == NextBtn.get() && _isBtnsShown)) b->gameObject()->SetActive(false);
    platform::Ref<UIReward> self(this);
    if (NextBtn)
        NextBtn->onClick.Add([self] {
            if (self) self->SetIsDone(true);
        });
}

void UIReward::DispBtns() {
    _isBtnsShown = true;
    if (NextBtn) NextBtn->gameObject()->SetActive(true);
}
