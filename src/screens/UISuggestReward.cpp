/*
 * Looks the panel up in the screen manager at each call, so callers need no pointer to it.
 */
#include "screens/UISuggestReward.h"

#include "screens/UIManager.h"

void UISuggestReward::Start() {
    if (CloseBtn) CloseBtn->onClick.Add([] { Close(); });
}

void UISuggestReward::Close() {
    UIManager* ui = UIManager::Inst();
    if (!ui) return;
    // Done is set while the manager still holds the panel.
    if (UISuggestReward* panel = ui->GetInstance<UISuggestReward>(UIList::SuggestReward))
        panel->SetIsDone(true);
    ui->removeUI(UIList::SuggestReward);
}

bool UISuggestReward::IsDisp() {
    UIManager* ui = UIManager::Inst();
    return ui && ui->CheckInstance(UIList::SuggestReward);
}
