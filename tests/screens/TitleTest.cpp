/*
 * Covers the title screen's level text, its buttons, and the objects that disappear when play
 * starts. Those objects follow Game's OnStartGame signal, so the tests vary when the title is
 * built: before the signal, again after a close, and after the signal has passed.
 */
#include <vector>

#include "play/Game.h"
#include "screens/ScreenWorld.h"
#include "screens/UITitle.h"

namespace {

class TitleTest : public ScreenWorld {};

TEST_F(TitleTest, ShowsTheStageAndWiresItsButtons) {
    // Stage IDs count from zero and the text from one, so 4 reads as LEVEL 5.
    User::Data::StageID = 4;
    auto* title = ui->setUI<UITitle>(UIList::Title);
    StepFrames(1);
    EXPECT_EQ(title->TLevel->text, "LEVEL 5");
    EXPECT_FALSE(title->_uiTitle.GameBeginButton->activeSelf());

    Tap(title->RetryButton.get());
    EXPECT_EQ(host.reloads, 1);
    Tap(title->SkinButton.get());
    EXPECT_EQ(host.skinViews, std::vector<bool>{true});
    Tap(title->_uiTitle.SettingButton.get());
    EXPECT_TRUE(ui->CheckInstance(UIList::Settings));
}

TEST_F(TitleTest, StartDependentObjectsFollowThePlayEvenAfterAReopen) {
    auto* title = ui->setUI<UITitle>(UIList::Title);
    StepFrames(1);
    ui->removeUI(UIList::Title);  // the skin view closes it before the play starts
    StepFrames(1);
    title = ui->setUI<UITitle>(UIList::Title);
    StepFrames(1);
    platform::Ref<platform::GameObject> hint = title->_activeData.NonActiveOnStartGameObjs.at(0);
    EXPECT_TRUE(hint->activeSelf());
    Game::Inst()->OnStartGame.Invoke();
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(TitleTest, ATitleThatStartsAfterThePlayBeganTakesThePlaysLookAtOnce) {
    // Stands in for the play's own reaction. The title misses this signal and can only learn of
    // the start from IsGameStart.
    Game::Inst()->OnStartGame.Add([] { Game::Inst()->IsGameStart = true; });
    Game::Inst()->OnStartGame.Invoke();  // the first touch came before the title was built
    auto* title = ui->setUI<UITitle>(UIList::Title);
    StepFrames(1);
    EXPECT_FALSE(title->_activeData.NonActiveOnStartGameObjs.at(0)->activeSelf());
}

}  // namespace
