/*
 * Records the calls made through the AdNetwork interface and hands back preset answers, so a test
 * can steer the code that shows ads. The two availability flags are inputs for the test to set,
 * while the counters and lists are outputs to read afterwards. Loading or showing an ad changes
 * neither flag and raises no event here, so the test produces each outcome itself.
 */
#pragma once
// An ad-mediation service that answers only when the test says so.
#include <string>
#include <vector>

#include "telemetry/AdNetwork.h"

class FakeAdNetwork final : public AdNetwork {
  public:
    bool rewardedAvailable = false;
    bool interstitialReady = false;
    bool manualRewarded = false;
    std::string appKey;
    std::vector<AdUnit> units;
    std::string userId;
    std::vector<std::pair<std::string, std::string>> metaData;
    std::vector<std::string> rewardedShows, interstitialShows;
    int rewardedLoads = 0, interstitialLoads = 0, bannerLoads = 0, bannerDisplays = 0, bannerHides = 0,
        bannerDestroys = 0;
    std::vector<bool> pauses;

    void SetManualLoadRewardedVideo(bool manual) override { manualRewarded = manual; }
    // A second call replaces the key and units of the first, so only the latest setup can be
    // checked.
    void Init(const std::string& key, const std::vector<AdUnit>& adUnits) override {
        appKey = key;
        units = adUnits;
    }
    void SetDynamicUserId(const std::string& id) override { userId = id; }
    // Appends without looking for the key, so one set twice appears twice, in call order.
    void SetMetaData(const std::string& key, const std::string& value) override {
        metaData.emplace_back(key, value);
    }
    void LoadRewardedVideo() override { ++rewardedLoads; }
    bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
    void ShowRewardedVideo(const std::string& placementName) override {
        rewardedShows.push_back(placementName);
    }
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial(const std::string& placementName) override {
        interstitialShows.push_back(placementName);
    }
    void LoadBanner(AdBannerSize, AdBannerPosition, const std::string&) override { ++bannerLoads; }
    void DisplayBanner() override { ++bannerDisplays; }
    void HideBanner() override { ++bannerHides; }
    void DestroyBanner() override { ++bannerDestroys; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};
