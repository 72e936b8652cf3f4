/*
 * Tests the screen registry alone, with bare UIBase objects in place of the real screens. Each
 * factory gives its screen an OnClose that notes the key and whether the object still existed, so
 * tests can check how often, in what order and when closes are raised. The open keys are read from
 * _cashe, which must hold a key once at most and lose it when the screen goes.
 */
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "screens/ScreenWorld.h"

namespace {

// Screens that note when their close is raised.
class UIManagerTest : public ScreenWorld {
  protected:
    UIManagerTest() {
        for (UIList key : {UIList::Coin, UIList::Title, UIList::Gaming}) {
            // The key is captured by value because the factory runs long after the loop variable
            // has gone.
            UIManager::PrefabOverride[key] = [this, key](platform::Transform* parent) {
                platform::GameObject* go = platform::GameObject::Create(ToString(key), parent);
                auto* base = go->AddComponent<UIBase>();
                // A Ref, unlike a raw pointer, can be asked after the object's end whether it is
                // still there.
                platform::Ref<platform::GameObject> self(go);
                base->OnClose = [this, key, self] {
                    closed.push_back(ToString(key));
                    aliveAtClose.push_back(static_cast<bool>(self) && !self->IsDestroyed());
                };
                return go;
            };
        }
        UIManager::PrefabOverride[UIList::Garden] = nullptr;  // registered without a template
        UIManager::UsePrefabOverride = true;
        // The base constructor already ran Init, before these overrides existed; it runs again
        // with them in place.
        ui->Init();
    }
    std::vector<std::string> closed;
    std::vector<bool> aliveAtClose;
};

TEST_F(UIManagerTest, OpeningAnOpenKeyReturnsTheSameScreen) {
    platform::GameObject* a = ui->setUI(UIList::Title);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ui->setUI(UIList::Title), a);
    EXPECT_EQ(ui->_cashe, std::vector<UIList>{UIList::Title});
    EXPECT_EQ(a->transform()->parent(), ui->UIStage->transform());
    EXPECT_TRUE(ui->CheckInstance(UIList::Title));
}

TEST_F(UIManagerTest, KeysWithoutATemplateOpenNothing) {
    EXPECT_EQ(ui->setUI(UIList::Garden), nullptr);   // registered, but empty
    EXPECT_EQ(ui->setUI(UIList::Ranking), nullptr);  // not registered at all
    EXPECT_EQ(ui->setUI<UIBase>(UIList::Ranking), nullptr);
    EXPECT_TRUE(ui->_cashe.empty());
    EXPECT_FALSE(ui->CheckInstance(UIList::Garden));
}

TEST_F(UIManagerTest, RemovingAClosedKeyChangesNothing) {
    ui->setUI(UIList::Coin);
    ui->removeUI(UIList::Settings);
    EXPECT_EQ(ui->_cashe, std::vector<UIList>{UIList::Coin});
    EXPECT_TRUE(closed.empty());
}

TEST_F(UIManagerTest, RemoveRaisesCloseOnceWhileTheScreenStillExists) {
    platform::Ref<platform::GameObject> title(ui->setUI(UIList::Title));
    ui->removeUI(UIList::Title);
    // The second call finds the key closed and must not raise OnClose again.
    ui->removeUI(UIList::Title);
    EXPECT_EQ(closed, std::vector<std::string>{"Title"});
    EXPECT_EQ(aliveAtClose, std::vector<bool>{true});
    EXPECT_FALSE(title);
    EXPECT_FALSE(ui->CheckInstance(UIList::Title));
    // Reopening makes a fresh screen.
    EXPECT_NE(ui->setUI(UIList::Title), nullptr);
}

TEST_F(UIManagerTest, RemoveAllClosesFromTheLastOpened) {
    ui->setUI(UIList::Coin);
    ui->setUI(UIList::Title);
    ui->setUI(UIList::Gaming);
    ui->RemoveAllwindow();
    EXPECT_EQ(closed, (std::vector<std::string>{"Gaming", "Title", "Coin"}));
    EXPECT_TRUE(ui->_cashe.empty());
}

TEST_F(UIManagerTest, AScreenDestroyedBehindTheRegistrysBackCountsAsClosed) {
    platform::GameObject* a = ui->setUI(UIList::Title);
    // This goes round removeUI, so nothing tells the registry. It has to notice the dead object
    // itself, and reopening must not leave the key in _cashe twice.
    platform::Destroy(a);
    StepFrames(1);
    EXPECT_FALSE(ui->CheckInstance(UIList::Title));
    platform::GameObject* b = ui->setUI(UIList::Title);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(ui->_cashe, std::vector<UIList>{UIList::Title});
}

}  // namespace
