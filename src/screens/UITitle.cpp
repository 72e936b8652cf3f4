/*
 * Wires the title's buttons to a retry, the settings and the skin view, and shows the level. The
 * handlers capture nothing and go through static calls or the UI manager, so they do not depend on
 * this object staying alive.
 */
#include "screens/UITitle.h"

#include <string>

#include "persistence/UserData.h"
#include "screens/IScreenHost.h"
#include "screens/UIManager.h"
#include "sound/AudioManager.h"
#include "telemetry/YarrowLog.h"

void UITitle::Start() {
    if (RetryButton)
        RetryButton->onClick.Add([] {
            YarrowLog::Send(LogKey::Event_0110_Retry);
            IScreenHost::RequestChangeScene();
        });
    if (_uiTitle.SettingButton)
        _uiTitle.SettingButton->onClick.Add([] {
            // Looked up at the tap; without a manager only the push sound plays.
            if (UIManager* ui = UIManager::Inst()) ui->setUI(UIList::Settings);
            AudioManager::PlaySE(SE::BtnPush);
        });
    if (SkinButton) SkinButton->onClick.Add([] { IScreenHost::RequestActiveSkin(true); });
    if (TLevel) TLevel->text = "LEVEL " + std::to_string(User::Data::StageNo());
    _activeData.Init();
    // The first touch on the shop starts the play, not a button.
    BtnTitleTap();
}

void UITitle::BtnTitleTap() {
    if (_uiTitle.GameBeginButton) _uiTitle.GameBeginButton->SetActive(false);
}
