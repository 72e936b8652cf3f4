/*
 * Checks how the static IVideoAds requests reach a platform service and bring its answer back,
 * both with none installed and with a fake that holds its callbacks until the test fires them.
 */
#include "telemetry/IVideoAds.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/Log.h"
#include "support/FakeServices.h"

namespace {

TEST(VideoAdsTest, WithoutAServiceARewardIsNotEarnedAndAnInterstitialNotShownAtOnce) {
    ASSERT_EQ(platform::Service<IVideoAds>::Get(), nullptr);
    // Optionals tell a callback that never ran from one that answered false.
    std::optional<bool> earned, shown;
    IVideoAds::RequestRewardedVideo([&](bool c) { earned = c; }, "placement");
    // The counters are static and keep their values between tests, so only the difference is
    // checked.
    const int requests = IVideoAds::InterstitialRequests;
    const int unserved = IVideoAds::UnservedInterstitialRequests;
    IVideoAds::RequestInterstitialVideo([&](bool s) { shown = s; });
    EXPECT_EQ(earned, false);
    EXPECT_EQ(shown, false);
    EXPECT_EQ(IVideoAds::InterstitialRequests, requests + 1);
    EXPECT_EQ(IVideoAds::UnservedInterstitialRequests, unserved + 1);
}

TEST(VideoAdsTest, BothKindsGoToTheInstalledServiceAndItsAnswerComesBack) {
    testing_support::HeldVideoAds ads;
    testing_support::ScopedService<IVideoAds> installed(&ads);
    std::optional<bool> earned, shown;
    const int unserved = IVideoAds::UnservedInterstitialRequests;
    IVideoAds::RequestRewardedVideo([&](bool c) { earned = c; }, "boost", {Const::EventParam("env", "x")});
    IVideoAds::RequestInterstitialVideo([&](bool s) { shown = s; });
    ASSERT_EQ(ads.videos.size(), 1u);
    EXPECT_EQ(ads.videos[0].placement, "boost");
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_EQ(IVideoAds::UnservedInterstitialRequests, unserved);
    // An optional counts as true once it holds a value, even false, so this proves that neither
    // callback has run.
    EXPECT_FALSE(earned || shown);  // held until the network answers
    ads.pendingVideo(true);
    ads.pendingInterstitial(true);
    EXPECT_EQ(earned, true);
    EXPECT_EQ(shown, true);
}

}  // namespace
