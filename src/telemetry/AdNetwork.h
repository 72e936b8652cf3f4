#pragma once
// The ad-mediation service as AdsManager sees it: rewarded videos, interstitials and a banner,
// with the service's events as multicast callbacks delivered on the main thread. The local
// implementation is SimulatedAdNetwork; tests install a fake.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/EnumTable.h"
#include "platform/Event.h"

enum class AdUnit { RewardedVideo, Interstitial, Offerwall, Banner };
inline constexpr auto AdUnitNames = platform::EnumNames<AdUnit>({
    {AdUnit::RewardedVideo, "REWARDED_VIDEO"},
    {AdUnit::Interstitial, "INTERSTITIAL"},
    {AdUnit::Offerwall, "OFFERWALL"},
    {AdUnit::Banner, "BANNER"},
});
const char* ToString(AdUnit unit);

enum class AdBannerSize { Smart };
enum class AdBannerPosition { Bottom };

struct AdError {
    int32_t code = 0;
    std::string description;
};

// The placement a reward was earned on.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int32_t rewardAmount = 0;
};

class AdNetwork {
  public:
    virtual ~AdNetwork();

    // The service in use, or null.
    static AdNetwork* Current();
    // Installs a service (null: none). The caller keeps it alive while installed; a service
    // uninstalls itself when destroyed.
    static void Install(AdNetwork* network);

    virtual void SetManualLoadRewardedVideo(bool manual) = 0;
    // The application key is a secret of the build: never logged.
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) = 0;
    virtual void SetDynamicUserId(const std::string& id) = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    // An empty placement shows on the default placement.
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::string& placementName) = 0;

    virtual void LoadBanner(AdBannerSize size, AdBannerPosition position,
                            const std::string& placementName) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void OnApplicationPause(bool paused) = 0;

    // Rewarded video.
    platform::Event<bool> RewardedVideoAvailabilityChanged;
    platform::Event<const AdPlacement&> RewardedVideoRewarded;
    platform::Event<> RewardedVideoClosed;
    platform::Event<const AdError&> RewardedVideoShowFailed;
    platform::Event<> RewardedVideoOpened;
    platform::Event<> RewardedVideoStarted;
    platform::Event<> RewardedVideoEnded;
    platform::Event<const AdPlacement&> RewardedVideoClicked;
    // Interstitial.
    platform::Event<> InterstitialReady;
    platform::Event<const AdError&> InterstitialLoadFailed;
    platform::Event<const AdError&> InterstitialShowFailed;
    platform::Event<> InterstitialClosed;
    platform::Event<> InterstitialShowSucceeded;
    platform::Event<> InterstitialClicked;
    platform::Event<> InterstitialOpened;
    // Banner.
    platform::Event<> BannerLoaded;
    platform::Event<const AdError&> BannerLoadFailed;
    platform::Event<> BannerClicked;
    platform::Event<> BannerScreenPresented;
    platform::Event<> BannerScreenDismissed;
    platform::Event<> BannerLeftApplication;
};
