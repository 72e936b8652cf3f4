/*
 * Claims the welcome bonus with one tap and checks the flag in memory and in the store, the closed
 * screen and the unchanged coin balance.
 */
#include "screens/ScreenWorld.h"
#include "screens/UIWelcomeBonus.h"

namespace {

using WelcomeBonusTest = ScreenWorld;

TEST_F(WelcomeBonusTest, ClaimSetsTheFlagOnceSavesAndCloses) {
    auto* bonus = ui->setUI<UIWelcomeBonus>(UIList::WelcomeBonus);
    StepFrames(1);
    // A Ref turns false once its button is destroyed.
    platform::Ref<platform::ui::Button> claim = bonus->_btnClaim;
    Tap(claim.get());
    EXPECT_TRUE(User::Data::IsGetWelcomeBonus);
    EXPECT_FALSE(ui->CheckInstance(UIList::WelcomeBonus));
    StepFrames(1);
    EXPECT_FALSE(claim);  // gone with the screen: no second claim
    EXPECT_FLOAT_EQ(Const::Coin.TryParse().second, 0);
    ReloadFromStore<User::Data>();
    EXPECT_TRUE(User::Data::IsGetWelcomeBonus);
}

}  // namespace
