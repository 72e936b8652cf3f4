/*
 * Sounds the reward gauge on start, then waits for the next button to finish the screen.
 */
#include "screens/UINextReward.h"

#include "sound/AudioManager.h"

void UINextReward::Start() {
    AudioManager::PlaySE(SE::RewardGauge);
    platform::Ref<UINextReward> self(this);
    if (NextBtn)
        NextBtn->onClick.Add([self] {
            if (self) self->SetIsDone(true);
        });
}
