/*
 * Checks the skin screen with eight skins on pages of six: what its buttons show, how paging maps
 * them to skin IDs, and what becomes of a locked skin that is only being looked at. A tap writes
 * the skin to User::Data::SkinID at once, even a locked one, so closing, quitting and going to the
 * background must each keep that choice out of the store. The fixture fills the parameters and the
 * ownership records before it opens the screen.
 */
#include "persistence/ParameterContainer.h"
#include "screens/ScreenWorld.h"
#include "screens/UISkin.h"

namespace {

// Writes the user record when the app quits or goes to the background, made before any
// screen, as the app controller is.
class SavesUserData : public platform::Component {
  public:
    void OnApplicationPause(bool paused) override {
        if (paused) User::Data::StaticSave();
    }
    void OnApplicationQuit() override { User::Data::StaticSave(); }
};

// Eight skins: 0 and 1 owned, 2 unlockable for a video, the rest locked.
class SkinTest : public ScreenWorld {
  protected:
    SkinTest() {
        platform::GameObject::Create("Controller")->AddComponent<SavesUserData>();
        for (int i = 0; i < 8; ++i)
            params.SkinData.push_back({"Skin" + std::to_string(i), "About skin " + std::to_string(i)});
        ParameterContainer::Inst = &params;
        User::ShopUnlockData::Unlock(0, 1);
        User::Data::SkinID = 1;
        User::Data::CanUnlockSkinIDList = {0, 2};
        skin = ui->setUI<UISkin>(UIList::Shop);
        StepFrames(1);
    }
    ~SkinTest() override {
        // The base destructor also destroys the scene, but only after this class's members are
        // gone. Doing it here ends the screen while params and ads still exist.
        engine.DestroyAll();
        ParameterContainer::Inst = nullptr;
    }
    platform::ui::Button* SkinButton(int i) { return skin->_btnSkinList.at(i).Btn.get(); }

    ParameterContainer params;
    UISkin* skin = nullptr;
    testing_support::HeldVideoAds ads;
    testing_support::ScopedService<IVideoAds> adsInstalled{&ads};
};

TEST_F(SkinTest, ShowsOwnershipSelectionAndTheVideoMark) {
    EXPECT_EQ(skin->_pageingDotList.size(), 2u) << "one dot per page of six";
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
    // Closing tells the host exactly once that the skin view has ended.
    EXPECT_EQ(host.skinViews, std::vector<bool>{false});
    EXPECT_EQ(User::Data::SkinID, 1);
}

TEST_F(SkinTest, PagesStopAtTheFirstAndTheLastPageAndShiftTheSkinIds) {
    // Called directly, since the button for going back is hidden on the first page and cannot be
    // tapped.
    skin->MovePage(-1);
    EXPECT_EQ(skin->_pageID, 0);
    EXPECT_FALSE(skin->_btnPageing[0]->gameObject()->activeSelf()) << "no page before the first";
    Tap(skin->_btnPageing[1].get());
    EXPECT_EQ(skin->_pageID, 1);
    EXPECT_TRUE(skin->_pageingDotList[1].IsActive);
    EXPECT_FALSE(skin->_pageingDotList[0].IsActive);
    skin->MovePage(1);
    EXPECT_EQ(skin->_pageID, 1) << "eight skins fill two pages";
    EXPECT_FALSE(skin->_btnPageing[1]->gameObject()->activeSelf());
    // The second page holds skins 6 and 7; its other buttons stand for no skin and are hidden.
    EXPECT_TRUE(SkinButton(1)->gameObject()->activeSelf());
    for (int i = 2; i < 6; ++i) EXPECT_FALSE(SkinButton(i)->gameObject()->activeSelf()) << i;
    Tap(SkinButton(1));  // id 1 + 6
    EXPECT_EQ(User::Data::SkinID, 7);
}

TEST_F(SkinTest, QuittingWithALockedSkinPickedForALookStoresTheOwnedOne) {
    Tap(SkinButton(3));
    ASSERT_EQ(User::Data::SkinID, 3);
    // This makes SavesUserData write the record while SkinID was last seen as 3; the store must
    // still end up with the owned skin 1.
    engine.SendApplicationQuit();
    ReloadFromStore<User::Data>();
    EXPECT_EQ(User::Data::SkinID, 1);
}

TEST_F(SkinTest, InTheBackgroundTheStoreHoldsTheOwnedSkinAndComingBackShowsTheLookAgain) {
    Tap(SkinButton(4));
    engine.SendApplicationPause(true);
    // The reload also sets SkinID in memory to 1. The 4 expected after coming back therefore
    // cannot come from the record and must have been kept elsewhere.
    ReloadFromStore<User::Data>();
    EXPECT_EQ(User::Data::SkinID, 1);
    engine.SendApplicationPause(false);
    EXPECT_EQ(User::Data::SkinID, 4);
    Tap(skin->_btnClose.get());
    EXPECT_EQ(User::Data::SkinID, 1);
}

}  // namespace
