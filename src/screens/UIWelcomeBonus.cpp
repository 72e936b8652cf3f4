/*
 * Records the claim in the user data and saves it before removing the screen.
 */
#include "screens/UIWelcomeBonus.h"

#include "persistence/UserData.h"
#include "screens/UIManager.h"

void UIWelcomeBonus::Start() {
    platform::Ref<UIWelcomeBonus> self(this);
    if (_btnClaim)
        _btnClaim->onClick.Add([self] {
            if (self) self->Claim();
        });
}

void UIWelcomeBonus::Claim() {
    // Set before StaticSave, so that the save includes it.
    User::Data::IsGetWelcomeBonus = true;
    User::Data::StaticSave();
    if (UIManager* ui = UIManager::Inst()) ui->removeUI(UIList::WelcomeBonus);
}
