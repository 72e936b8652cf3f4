// The skin view drawn by the GLES renderer under a private Xvfb display: the avatar wears the
// skin the player picks, and the skin camera shows it whole above the skin view's panel.
// With QUORVALE_TEST_PICTURES set to a folder, the pictures are also written there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "persistence/ParameterContainer.h"
#include "persistence/UserData.h"
#include "platform/render/PngWriter.h"
#include "run/GameSession.h"
#include "screens/UIManager.h"
#include "screens/UISkin.h"
#include "support/OffscreenGl.h"
#include "view/ShopView.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kW = 360, kH = 640;

struct Picture {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
};

// Pixels of colour c, lit or in shade: the same mix of red, green and blue at some brightness.
// rows: the picture's rows counted from its top, as fractions [from, to).
int Count(const Picture& p, uint32_t c, float from = 0, float to = 1) {
    const float cr = (c >> 16 & 0xff), cg = (c >> 8 & 0xff), cb = (c & 0xff);
    const float cs = cr + cg + cb;
    int n = 0;
    for (int y = 0; y < p.h; ++y) {
        const float top = (static_cast<float>(y) + 0.5f) / static_cast<float>(p.h);
        if (top < from || top >= to) continue;
        for (int x = 0; x < p.w; ++x) {
            const uint8_t* px = &p.rgba[4 * (static_cast<size_t>(y) * p.w + x)];
            const float s = static_cast<float>(px[0] + px[1] + px[2]);
            if (s < 0.45f * cs || s < 30) continue;
            const float d = std::fabs(px[0] / s - cr / cs) + std::fabs(px[1] / s - cg / cs) +
                            std::fabs(px[2] / s - cb / cs);
            if (d < 0.06f) ++n;
        }
    }
    return n;
}

class SkinPictureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::OffscreenGl::StartDisplay(); }
    static void TearDownTestSuite() { testing_support::OffscreenGl::StopDisplay(); }
    void SetUp() override {
        if (!testing_support::OffscreenGl::HasXvfb()) GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        ASSERT_TRUE(gl.Open(kW, kH, error)) << error;
        GameController::MainCameraRig = &gl.renderer.camera();
    }
    void TearDown() override { GameController::MainCameraRig = nullptr; }

    Picture Take(GameSession& session, const char* name) {
        session.Tick(kFrame);
        Picture p;
        EXPECT_TRUE(gl.renderer.ReadPixels(p.rgba, p.w, p.h));
        if (const char* dir = std::getenv("QUORVALE_TEST_PICTURES")) {
            std::string error;
            EXPECT_TRUE(
                platform::PngWriter::Write(std::string(dir) + "/" + name + ".png", p.w, p.h, p.rgba, error))
                << error;
        }
        return p;
    }

    testing_support::OffscreenGl gl;
};

TEST_F(SkinPictureTest, ThePickedSkinDressesTheAvatarInTheBandAboveTheSkinView) {
    run::SessionOptions opt;
    opt.ScreenWidth = kW;
    opt.ScreenHeight = kH;
    GameSession session(opt);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    view::ShopView view(session, gl.renderer, false);
    auto state = [] { return GameController::Inst() ? GameController::Inst()->Current() : GameState::Start; };
    for (int i = 0; i < 20 * 60 && state() != GameState::Title; ++i) session.Tick(kFrame);
    ASSERT_EQ(state(), GameState::Title);

    GameController::Inst()->SetActiveSkin(true);
    UIManager* ui = UIManager::Inst();
    for (int i = 0; i < 5 * 60 && !(ui && ui->GetInstance<UISkin>(UIList::Shop)); ++i) session.Tick(kFrame);
    UISkin* skin = ui->GetInstance<UISkin>(UIList::Shop);
    ASSERT_NE(skin, nullptr);
    // Drawn past the camera's blend into the close view (the rig moves as it draws).
    session.Engine().SetRenderer(&gl.renderer);
    for (int i = 0; i < 50; ++i) session.Tick(kFrame);

    const ParameterContainer* pc = ParameterContainer::Inst;
    ASSERT_NE(pc, nullptr);
    ASSERT_GE(pc->SkinData.size(), 2u);
    const SkinData& first = pc->SkinData[0];
    const SkinData& second = pc->SkinData[1];
    ASSERT_NE(first.Shirt, second.Shirt);
    ASSERT_EQ(User::Data::SkinID, 0);
    const Picture before = Take(session, "skin-first");
    skin->OnSkinTap(1);
    ASSERT_EQ(User::Data::SkinID, 1);
    const Picture after = Take(session, "skin-second");

    // The band above the panel (the top third of the picture, under the coin counter) shows
    // the avatar in the first skin's shirt, then in the second's.
    constexpr float kFrom = 0.1f, kTo = 0.32f;
    const int firstBefore = Count(before, first.Shirt, kFrom, kTo);
    const int secondAfter = Count(after, second.Shirt, kFrom, kTo);
    EXPECT_GT(firstBefore, 150) << "the avatar stands in the band, in the first skin";
    EXPECT_GT(secondAfter, 150) << "and then wears the second";
    EXPECT_LT(Count(after, first.Shirt, kFrom, kTo), firstBefore / 4);
    EXPECT_LT(Count(before, second.Shirt, kFrom, kTo), secondAfter / 4);
    // Its hat is the second skin's too.
    EXPECT_GT(Count(after, second.HatColor, kFrom, kTo), Count(before, second.HatColor, kFrom, kTo) + 40);
    // Nothing of it is drawn below the band, over the panel.
    EXPECT_LT(Count(after, second.Shirt, 0.34f, 1.0f), 20);
    session.Engine().SetRenderer(nullptr);
    skin->Close();
}

}  // namespace
