// The window's ad overlay driven headless: it needs no GPU, it is a canvas of screens like any
// other.
#include "screens/AdOverlayView.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Ref.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "run/GameSession.h"
#include "telemetry/AdNetwork.h"
#include "telemetry/SimulatedAdNetwork.h"
#include "telemetry/SimulatedAdView.h"

namespace {

constexpr float kFrame = 1.0f / 60;

run::SessionOptions Options(int w, int h) {
    run::SessionOptions opt;
    opt.Autoplay = true;
    opt.ScreenWidth = w;
    opt.ScreenHeight = h;
    return opt;
}

TEST(AdOverlayViewTest, APlayerClosesAFullScreenAdWithTheCloseControlOnceItHasPlayed) {
    GameSession session(Options(1080, 1920));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    AdOverlayView* overlay = AdOverlayView::Create(true);
    platform::Ref<AdOverlayView> ref(overlay);
    for (int i = 0; i < 5 * 60; ++i) session.Tick(kFrame);
    auto* net = dynamic_cast<SimulatedAdNetwork*>(AdNetwork::Current());
    ASSERT_NE(net, nullptr);
    EXPECT_FALSE(net->GetConfig().AutoClose);

    // Play until the stage's minute brings an interstitial.
    for (int i = 0; i < 120 * 60 && !net->ShowingAd(); ++i) session.Tick(kFrame);
    ASSERT_NE(net->ShowingAd(), nullptr) << "no interstitial within two minutes";
    session.Tick(kFrame);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->FullScreenShown());
    EXPECT_FALSE(ref->CloseShown());
    EXPECT_FALSE(ref->BannerShown());  // the full-screen ad covers the banner
    // The close control does nothing before the ad may be closed.
    ASSERT_NE(ref->CloseButton(), nullptr);
    EXPECT_FALSE(ref->CloseButton()->Click());

    // Past its end it waits, with the game clock held, until the player closes it.
    const double gameTime = platform::Time::timeAsDouble();
    for (int i = 0; i < (static_cast<int>(net->ShowingAd()->Length) + 2) * 60; ++i) session.Tick(kFrame);
    ASSERT_NE(net->ShowingAd(), nullptr);
    EXPECT_TRUE(ref->CloseShown());
    EXPECT_NEAR(platform::Time::timeAsDouble(), gameTime, 1e-6);
    EXPECT_TRUE(ref->CloseButton()->Click());
    for (int i = 0; i < 3; ++i) session.Tick(kFrame);
    EXPECT_EQ(net->ShowingAd(), nullptr);
    EXPECT_FALSE(ref->FullScreenShown());
    EXPECT_GT(platform::Time::timeAsDouble(), gameTime);
}

}  // namespace
