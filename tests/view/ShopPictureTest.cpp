// The whole game drawn by the GLES renderer under a private Xvfb display after the bot has
// played.
#include <gtest/gtest.h>

#include <set>

#include "flow/GameController.h"
#include "numbers/FloatInfinityNumber.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Window.h"
#include "play/Const.h"
#include "run/GameSession.h"
#include "shop/Human.h"
#include "shop/StageBase.h"
#include "support/OffscreenGl.h"
#include "view/ShopView.h"

namespace {

constexpr float kFrame = 1.0f / 60;

run::SessionOptions Options(int w, int h) {
    run::SessionOptions opt;
    opt.Autoplay = true;
    opt.ScreenWidth = w;
    opt.ScreenHeight = h;
    return opt;
}

class ShopPictureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::OffscreenGl::StartDisplay(); }
    static void TearDownTestSuite() { testing_support::OffscreenGl::StopDisplay(); }
    void SetUp() override {
        if (!testing_support::OffscreenGl::HasXvfb()) GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        ASSERT_TRUE(gl.Open(kW, kH, error)) << error;
        GameController::MainCameraRig = &renderer.camera();
    }
    void TearDown() override { GameController::MainCameraRig = nullptr; }

    static constexpr int kW = 270, kH = 480;
    testing_support::OffscreenGl gl;
    platform::GlesRenderer& renderer = gl.renderer;
    platform::RenderTarget& target = gl.target;
};

TEST_F(ShopPictureTest, AfterAutoplayTheShopAndItsScreensAreDrawnAndTheCounterReadsTheBalance) {
    GameSession session(Options(kW, kH));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    view::ShopView view(session, renderer, false);

    // Play undrawn for a while, earn a round sum, then draw long enough for the counter to settle.
    for (int i = 0; i < 20 * 60; ++i) session.Tick(kFrame);
    ASSERT_NE(session.Stage(), nullptr);
    Const::GetCoin(1234.5f, CoinWay::Undefined);
    session.Engine().SetRenderer(&renderer);
    for (int i = 0; i < 60; ++i) session.Tick(kFrame);

    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(pixels, w, h));
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    const double coins = session.Dump()["coins"].get<double>();
    EXPECT_EQ(session.CoinCounterText(),
              Util::FloatInfinityNumber(static_cast<float>(coins)).ToCounterText());
    EXPECT_EQ(session.CoinCounterText().back(), 'k');
    // The screens are drawn: at least the counter's bar, icon and label.
    EXPECT_GE(view.ui().graphicsDrawn(), 3);
    // The whole game in few calls: one per shape kind, and one per run of flat quads, text or
    // shapes on the canvas.
    EXPECT_LE(renderer.stats().drawCalls, 80);
    EXPECT_GT(renderer.stats().instances, 150);
    session.Engine().SetRenderer(nullptr);
}

TEST_F(ShopPictureTest, AfterARetryTheViewFollowsTheNewStage) {
    GameSession session(Options(kW, kH));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    view::ShopView view(session, renderer, false);
    session.Engine().SetRenderer(&renderer);
    auto titleUp = [] {
        GameController* gc = GameController::Inst();
        return gc && (gc->Current() == GameState::Title || gc->Current() == GameState::Play);
    };
    for (int i = 0; i < 20 * 60 && !titleUp(); ++i) session.Tick(kFrame);
    ASSERT_TRUE(titleUp());
    Human* first = session.Avatar();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view.hud().Avatar(), first);

    // The old stage's handle reads as empty once the reload has torn it down.
    platform::Ref<StageBase> stage(session.Stage());
    platform::Ref<Human> avatar(first);
    GameController::Inst()->ChangeSceneProcess();
    for (int i = 0; i < 30 * 60 && (stage || !titleUp()); ++i) session.Tick(kFrame);
    EXPECT_FALSE(stage);
    EXPECT_FALSE(avatar);
    ASSERT_NE(session.Avatar(), nullptr);
    EXPECT_EQ(view.hud().Avatar(), session.Avatar());
    session.Engine().SetRenderer(nullptr);
}

}  // namespace
