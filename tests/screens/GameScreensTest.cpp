/*
 * Drives the game's screens through the ui registry: opens them by key, closes them, and holds a
 * finger on a button while its screen goes away. Frames are stepped between the actions, so queued
 * pointer events and newly opened or removed windows get their turn before anything is checked.
 */
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenWorld.h"
#include "screens/UISettings.h"
#include "screens/UITitle.h"

namespace {

using GameScreensTest = ScreenWorld;

TEST_F(GameScreensTest, EveryGameScreenOpensWithItsLogic) {
    EXPECT_NE(ui->setUI<UITitle>(UIList::Title), nullptr);
    EXPECT_NE(ui->setUI<UISettings>(UIList::Settings), nullptr);
    for (UIList key : {UIList::Coin, UIList::Gaming, UIList::Shop, UIList::Offline, UIList::IdleCash,
                       UIList::WelcomeBonus})
        EXPECT_NE(ui->setUI(key), nullptr) << ToString(key);
    StepFrames(2);
    EXPECT_EQ(ui->setUI(UIList::Garden), nullptr);
    ui->RemoveAllwindow();
    StepFrames(1);
    EXPECT_TRUE(ui->_cashe.empty());
}

TEST_F(GameScreensTest, ATapOnAButtonOfAJustRemovedScreenDoesNothing) {
    ui->setUI(UIList::Title);
    auto* settings = ui->setUI<UISettings>(UIList::Settings);
    StepFrames(1);
    platform::ui::Button* sound = settings->_btnSound.Btn.get();
    const platform::Vector2 at = platform::ui::Canvas::CanvasToScreen(
        sound->gameObject()->GetComponent<platform::ui::RectTransform>()->GetCanvasRect().center());
    platform::Input::QueuePointer(platform::TouchPhase::Began, at);
    StepFrames(1);
    // The press landed a frame earlier, so the release arrives when its button's screen is already
    // removed. IsSoundActive staying true shows that no click came through.
    ui->removeUI(UIList::Settings);
    platform::Input::QueuePointer(platform::TouchPhase::Ended, at);
    StepFrames(2);
    EXPECT_TRUE(User::Data::IsSoundActive);
}

}  // namespace
