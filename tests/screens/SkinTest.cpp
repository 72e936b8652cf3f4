#include "persistence/ParameterContainer.h"
#include "screens/ScreenWorld.h"
#include "screens/UISkin.h"

namespace {

// Eight skins: 0 and 1 owned, 2 unlockable for a video, the rest locked.
class SkinTest : public ScreenWorld {
  protected:
    SkinTest() {
        for (int i = 0; i < 8; ++i)
            params.SkinData.push_back({"Skin" + std::to_string(i), "About skin " + std::to_string(i)});
        ParameterContainer::Inst = &params;
        User::ShopUnlockData::Unlock(0, 1);
        User::Data::SkinID = 1;
        User::Data::CanUnlockSkinIDList = {0, 2};
        ScreenHooks::SetActiveSkin = [this](bool on) { skinView.push_back(on); };
        ScreenHooks::ShowRewardedVideo = [this](ScreenHooks::RewardCallback cb, std::string,
                                                std::vector<Const::EventParam> param) {
            videoParams = param;
            pending = std::move(cb);
        };
        skin = ui->setUI<UISkin>(UIList::Shop);
        StepFrames(1);
    }
    ~SkinTest() override {
        engine.DestroyAll();
        ParameterContainer::Inst = nullptr;
    }
    platform::ui::Button* SkinButton(int i) { return skin->_btnSkinList.at(i).Btn.get(); }

    ParameterContainer params;
    UISkin* skin = nullptr;
    std::vector<bool> skinView;
    std::vector<Const::EventParam> videoParams;
    ScreenHooks::RewardCallback pending;
};

TEST_F(SkinTest, ShowsOwnershipSelectionAndTheVideoMark) {
    EXPECT_EQ(skin->_pageingDotList.size(), 8u);
    EXPECT_TRUE(skin->_btnSkinList[1].IsActive);
    EXPECT_TRUE(skin->_btnSkinList[1].IsSelect);
    EXPECT_TRUE(skin->_btnSkinList[2].IsAdActive);
    EXPECT_FALSE(skin->_btnSkinList[3].IsAdActive);
    EXPECT_EQ(skin->_skinDiscription->text, "About skin 1");
}

TEST_F(SkinTest, ALockedSkinSelectedForALookIsPutBackOnClose) {
    Tap(SkinButton(3));
    EXPECT_EQ(User::Data::SkinID, 3);
    EXPECT_EQ(skin->_skinDiscription->text, "About skin 3");
    Tap(skin->_btnClose.get());
    EXPECT_EQ(skinView, std::vector<bool>{false});
    EXPECT_EQ(User::Data::SkinID, 1);
}

TEST_F(SkinTest, PagesStopAtZeroAndShiftTheSkinIds) {
    Tap(skin->_btnPageing[0].get());
    EXPECT_EQ(skin->_pageID, 0);
    Tap(skin->_btnPageing[1].get());
    EXPECT_EQ(skin->_pageID, 1);
    EXPECT_TRUE(skin->_pageingDotList[1].IsActive);
    EXPECT_FALSE(skin->_pageingDotList[0].IsActive);
    Tap(SkinButton(1));  // id 1 + 6
    EXPECT_EQ(User::Data::SkinID, 7);
}

TEST_F(SkinTest, AVideoUnlocksTheSkinOnlyWhenWatchedToTheEnd) {
    Tap(SkinButton(2));
    ASSERT_TRUE(pending);
    ASSERT_GE(videoParams.size(), 2u);
    EXPECT_EQ(videoParams[0].Value, "UISkin");
    EXPECT_EQ(videoParams[1].Value, "2");
    std::exchange(pending, nullptr)(false);
    EXPECT_FALSE(User::ShopUnlockData::IsUnlock(0, 2));
    EXPECT_EQ(User::Data::SkinID, 1);

    Tap(SkinButton(2));
    std::exchange(pending, nullptr)(true);
    EXPECT_TRUE(User::ShopUnlockData::IsUnlock(0, 2));
    EXPECT_EQ(User::Data::SkinID, 2);
    EXPECT_TRUE(skin->_btnSkinList[2].IsActive);
    Tap(skin->_btnClose.get());
    EXPECT_EQ(User::Data::SkinID, 2);  // owned now: kept
}

}  // namespace
