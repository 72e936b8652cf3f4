#pragma once
// Our own ad network for local and headless runs: it fills, fails and shows ads as the build
// configuration (assets/Config/Ads.json) says, per format:
//   FillRate      chance that a load fills, 0 to 1
//   LoadSeconds   how long a load takes (unscaled seconds)
//   LoadPattern   outcomes of the first loads, one letter each: F fails, S fills, ? by FillRate
//   AdSeconds     how long a full-screen ad plays
//   WatchedToEnd  (rewarded) whether the viewer watches to the end and earns the reward
//   ShowFailRate  chance that showing a loaded ad fails
// and Seed (its own random stream, so ads never disturb the game's) and AutoClose (ads close
// themselves at their end; a window program may leave that to the close control).
// Every answer arrives on a later frame, never inside the call that asked.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "telemetry/AdNetwork.h"

class SimulatedAdView;

class SimulatedAdNetwork : public platform::Component, public AdNetwork {
  public:
    struct FormatConfig {
        float FillRate = 1;
        float LoadSeconds = 1;
        std::string LoadPattern;
        float AdSeconds = 5;
        bool WatchedToEnd = true;
        float ShowFailRate = 0;
    };
    struct Config {
        uint64_t Seed = 1;
        bool AutoClose = true;
        FormatConfig RewardedVideo{1, 2, "", 15, true, 0};
        FormatConfig Interstitial{1, 2, "", 5, true, 0};
        FormatConfig Banner{1, 1, "", 0, true, 0};
    };
    // Reads the "Ads" build configuration. A value that does not fit is reported once, naming
    // its key, and the default is used.
    static Config LoadConfig();

    void SetConfig(const Config& config);
    const Config& GetConfig() const { return _config; }

    void Awake() override;
    void OnDestroy() override;

    // AdNetwork
    void SetManualLoadRewardedVideo(bool manual) override { _manualRewarded = manual; }
    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) override;
    void SetDynamicUserId(const std::string& id) override { _userId = id; }
    void SetMetaData(const std::string& key, const std::string& value) override;
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() override { return _rewardedAvailable; }
    void ShowRewardedVideo(const std::string& placementName) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return _interstitialReady; }
    void ShowInterstitial(const std::string& placementName) override;
    void LoadBanner(AdBannerSize size, AdBannerPosition position, const std::string& placementName) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void OnApplicationPause(bool paused) override;

    bool IsInitialized() const { return _initialized; }
    // The full-screen ad on screen, or null; the banner, or null.
    SimulatedAdView* ShowingAd() const;
    SimulatedAdView* Banner() const;
    const std::string& UserId() const { return _userId; }

    // From the ad objects.
    void OnAdViewCompleted(SimulatedAdView& view);
    void OnAdViewClosed(SimulatedAdView& view);
    void OnAdViewClicked(SimulatedAdView& view);

  private:
    static platform::Co LoadSeq(platform::Ref<SimulatedAdNetwork> self, AdUnit unit);
    void FinishLoad(AdUnit unit);
    bool Fills(const FormatConfig& format, int32_t& loadIndex);
    bool Roll(float chance);
    SimulatedAdView* MakeView(AdUnit unit, const std::string& placement, const FormatConfig& format);

    Config _config;
    uint64_t _rng = 0;
    bool _initialized = false;
    bool _manualRewarded = false;
    std::string _userId;

    bool _rewardedAvailable = false, _rewardedLoading = false;
    bool _interstitialReady = false, _interstitialLoading = false;
    bool _bannerLoading = false;
    int32_t _rewardedLoads = 0, _interstitialLoads = 0, _bannerLoads = 0;
    std::string _bannerPlacement;
    platform::Ref<SimulatedAdView> _showing;
    platform::Ref<SimulatedAdView> _banner;
};
