// The shop drawn by the GLES renderer under a private Xvfb display after the bot has played.
#include <gtest/gtest.h>

#include <set>

#include "content/ShopSession.h"
#include "content/ShopView.h"
#include "numbers/FloatInfinityNumber.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Window.h"
#include "session/Const.h"
#include "support/Xvfb.h"

namespace {

TEST(ShopPicture, AfterAutoplayTheShopIsDrawnAndTheCounterReadsTheBalance) {
    if (testing_support::Xvfb::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    testing_support::Xvfb display;
    std::string error;
    ASSERT_TRUE(display.Start(error)) << error;
    constexpr int kW = 270, kH = 480;
    platform::Window window;
    platform::Window::Options wo;
    wo.width = kW;
    wo.height = kH;
    wo.visible = false;
    wo.vsync = false;
    ASSERT_TRUE(window.Open(wo, error)) << error;
    platform::GlesRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;
    platform::RenderTarget target;
    ASSERT_TRUE(target.Create(kW, kH));
    target.Bind();
    renderer.SetFramebufferSize(kW, kH);
    renderer.aspect = static_cast<float>(kW) / kH;

    content::ShopSessionOptions opt;
    opt.Autoplay = true;
    opt.ScreenWidth = kW;
    opt.ScreenHeight = kH;
    content::ShopSession session(opt);
    ASSERT_TRUE(session.Start(error)) << error;
    content::ShopView view(session, renderer);

    // Play undrawn for a while, earn a round sum, then draw long enough for the counter to settle.
    for (int i = 0; i < 20 * 60; ++i) session.Tick(1.0f / 60);
    Const::GetCoin(1234.5f, CoinWay::Undefined);
    session.Engine().SetRenderer(&renderer);
    for (int i = 0; i < 60; ++i) session.Tick(1.0f / 60);

    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(pixels, w, h));
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    const double coins = session.Dump()["coins"].get<double>();
    auto [value, unit] = Util::FloatInfinityNumber(static_cast<float>(coins)).GetValueAndUnit();
    EXPECT_EQ(view.hud().CoinLabel(), Util::FloatInfinityNumber::ToCounterText(value, unit));
    EXPECT_EQ(view.hud().CoinLabel().back(), 'k');
    // The whole shop in a handful of calls: one per shape kind and one for the canvas.
    EXPECT_LE(renderer.stats().drawCalls, 12);
    EXPECT_GT(renderer.stats().instances, 150);
    session.Engine().SetRenderer(nullptr);
}

}  // namespace
