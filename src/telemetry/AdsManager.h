#pragma once
// The game's wrapper around the ad-mediation service: keeps one interstitial loaded, shows
// rewarded videos and interstitials as timed sequences that end with one yes/no callback, shows
// and hides the bottom banner, pauses the game's sound and shows a delayed loading icon while an
// ad is up, and reports interstitial load retries. When an ad is asked for is the controllers'
// business.
//
// Showing a sequence: host.StartCoroutine(AdsManager::Inst()->ShowRewardedVideo(callback, ""));
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/KestoSingletonComponent.h"
#include "platform/Co.h"
#include "platform/Event.h"
#include "telemetry/AdNetwork.h"

class AdsManager : public KestoUL::Behaviour::SingletonComponent<AdsManager> {
  public:
    using Callback = std::function<void(bool)>;

    static constexpr float kLoadingIconDelaySeconds = 1.0f;

    platform::Co ShowRewardedVideo(Callback callback, std::string placementName);
    platform::Co ShowInterstitialVideo(Callback callback, std::string placementName);
    platform::Co LoadInterstitialVideo();
    void LoadRewardedVideo();
    bool IsRewardedVideoAvailable() const { return _isRewardedVideoAvailability; }
    bool IsShowing() const { return _isRewardedVideoShowing || _isInterstitialVideoShowing; }
    void SetShowInterstitialEnabled(bool enable) { _isShowAdEnabled = enable; }

    void ShowBannerAds();
    void HideBannerAds();
    void DestroyBannerAds();
    bool IsBannerLoading() const;
    bool HasBannerInstance() const { return _hasBannerInstance; }

    // The loading icon appears after a second unless EndLoading comes first.
    void ShowLoading();
    void EndLoading();

    bool IsInterstitialLoading() const { return _isInterstitialVideoLoading; }
    int32_t InterstitialLoadRetryCount() const { return _interstitialLoadRetryCnt; }
    // The service this manager talks to (null before start-up or once it is gone).
    AdNetwork* Network() const { return AdNetwork::Current() == _network ? _network : nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  private:
    void Init();
    void Subscribe();
    void Unsubscribe();
    static void FinishRewarded(platform::Ref<AdsManager> self, bool result, const Callback& callback);
    static void FinishInterstitial(platform::Ref<AdsManager> self, bool result, const Callback& callback);
    static platform::Co LoadingIconTimer();
    static platform::Co BannerLoad(platform::Ref<AdsManager> self, std::string placementName);
    static void PauseAllSound();
    static void ResumeAllSound();

    bool _isRewardedVideoShowing = false;
    bool _isRewardedVideoFinished = false;
    bool _isRewardedVideoAvailability = false;
    bool _isInterstitialVideoLoading = false;
    bool _isInterstitialVideoShowing = false;
    bool _isShowAdEnabled = true;
    platform::Coroutine _loadingIconTimer;
    int32_t _interstitialLoadRetryCnt = 0;
    platform::Coroutine _bannerLoad;
    bool _endLoadBanner = false;
    bool _hasBannerInstance = false;
    bool _bannerLoadSucceeded = false;

    bool _initDone = false;
    AdNetwork* _network = nullptr;
    std::vector<std::function<void()>> _unsubscribe;
};
