#include "screens/UINextReward.h"

void UINextReward::Start() {
    platform::Ref<UINextReward> self(this);
    if (NextBtn)
        NextBtn->onClick.Add([self] {
            if (self) self->SetIsDone(true);
        });
}
