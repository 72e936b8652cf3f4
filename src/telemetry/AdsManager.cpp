/*
 * Turns the ad service's events into flags, and runs the show and load sequences that wait on
 * those flags. OnEnable connects once: Init finds or adds a service, and Subscribe attaches
 * handlers that log and, where a sequence depends on the event, update a flag. The show coroutines
 * raise a showing flag, ask the service for the ad and look again each frame until a closed or
 * show-failed event lowers it; the Finish functions then resume sound, end the loading icon and
 * answer the caller. After start-up the service is reached through Network(), which gives null
 * once it is no longer the current one.
 */
#include "telemetry/AdsManager.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "framework/KestoAppData.h"
#include "framework/LoadingManager.h"
#include "framework/SoundManager.h"
#include "framework/SystemMessage.h"
#include "platform/BuildConfig.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "telemetry/LogKey.h"
#include "telemetry/LogParams.h"
#include "telemetry/SimulatedAdNetwork.h"
#include "telemetry/YarrowLog.h"

using platform::Debug;

namespace {

// A line of the log made in a buffer kept for them: the ad events come all through play.
void Line(std::initializer_list<std::string_view> parts) {
    // Reusing one string per thread keeps its capacity between calls. The parts are only views, so
    // they need to live no longer than the call.
    thread_local std::string text;
    text.assign("KestoAdsManager -> ");
    for (std::string_view part : parts) text.append(part);
    Debug::Log(text);
}
void Line(std::string_view text) { Line({text}); }
// to_chars writes no terminating zero, so the text is cut by the returned end pointer. A 32-bit
// code takes at most 11 characters ("-2147483648"), which fits the 16 bytes.
void LineError(std::string_view event, const AdError& e) {
    char code[16];
    const auto end = std::to_chars(code, code + sizeof code, e.code).ptr;
    Line({event, "code: ", std::string_view(code, static_cast<size_t>(end - code)), ", description: ",
          e.description});
}
const char* BoolText(bool b) { return b ? "True" : "False"; }

// The quiet lookup: the loader's own Inst() logs an error when it is missing.
LoadingManager* Loader() { return KestoUL::Behaviour::SingletonComponent<LoadingManager>::Inst(); }

}  // namespace

void AdsManager::Awake() { CheckInstance(); }

void AdsManager::OnEnable() {
    // Enabling again must not subscribe a second time, and an instance that is not the singleton
    // must not connect at all.
    if (_initDone || Inst() != this) return;
    _initDone = true;
    Init();
}

void AdsManager::Init() {
    Line("Init()");
    _network = AdNetwork::Current();
    if (!_network) {
        // No service installed: ours, set by the build configuration.
        gameObject()->AddComponent<SimulatedAdNetwork>();
        _network = AdNetwork::Current();
    }
    // With no service even now, _network stays null and nothing is subscribed. Network() then
    // returns null, which the later methods check, and _initDone keeps a later enable from trying
    // again.
    if (!_network) return;
    // With manual loading set, this class asks for videos itself: in LoadRewardedVideo, and after
    // each attempt in FinishRewarded.
    _network->SetManualLoadRewardedVideo(true);
    // The application key is a secret of the build configuration; it is never logged.
    const std::string appKey = platform::BuildConfig::GetString("Services", "Ads.AppKey.Android", "");
    _network->Init(appKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall, AdUnit::Banner});
    _network->SetDynamicUserId(KestoAppData::NewUUID());
    Subscribe();
    _network->SetMetaData("Facebook_IS_CacheFlag", "IMAGE");
    _network->SetMetaData("META_Mixed_Audience", "true");
}

void AdsManager::Subscribe() {
    AdNetwork* n = _network;
    platform::Ref<AdsManager> self(this);
    // Registers a handler and stores the matching removal. The removal keeps a reference to the
    // event inside the service object, so it may run only while that service exists; Unsubscribe
    // checks this first.
    auto add = [&](auto& event, auto fn) {
        platform::EventToken token = event.Add(std::move(fn));
        _unsubscribe.push_back([&event, token] { event.Remove(token); });
    };
    add(n->RewardedVideoAvailabilityChanged, [self](bool available) {
        Line({"RewardedVideoAvailabilityChangedEvent: ", BoolText(available)});
        if (self) self->_isRewardedVideoAvailability = available;
    });
    // The reward only marks the video as finished. The sequence goes on waiting for the closed or
    // show-failed event, and passes this mark to the callback as its result.
    add(n->RewardedVideoRewarded, [self](const AdPlacement& p) {
        Line("RewardedVideoAdRewardedEvent: amount: " + std::to_string(p.rewardAmount) +
             ", name: " + p.rewardName + ", placement: " + p.placementName);
        if (self) self->_isRewardedVideoFinished = true;
    });
    add(n->RewardedVideoClosed, [self] {
        Line("RewardedVideoAdClosedEvent");
        if (self) self->_isRewardedVideoShowing = false;
    });
    add(n->RewardedVideoShowFailed, [self](const AdError& e) {
        LineError("RewardedVideoAdShowFailedEvent: ", e);
        if (self) self->_isRewardedVideoShowing = false;
    });
    add(n->RewardedVideoOpened, [] { Line("RewardedVideoAdOpenedEvent"); });
    add(n->RewardedVideoStarted, [] { Line("RewardedVideoAdStartedEvent"); });
    add(n->RewardedVideoEnded, [] { Line("RewardedVideoAdEndedEvent"); });
    add(n->RewardedVideoClicked,
        [](const AdPlacement& p) { Line("RewardedVideoAdClickedEvent: placement: " + p.placementName); });

    add(n->InterstitialReady, [self] {
        Line("InterstitialAdReadyEvent");
        if (!self) return;
        self->_isInterstitialVideoLoading = false;
        thread_local std::vector<LogParam> retryParams;
        LogParams::INTRetryCnt(self->_interstitialLoadRetryCnt, retryParams);
        YarrowLog::Send(LogKey::Event_INTRetryCnt, retryParams);
        // The count is reported before it is cleared: two failed loads followed by a ready ad send
        // 2, then start again from 0. The manager is tested again because Send runs code outside
        // this class.
        if (self) self->_interstitialLoadRetryCnt = 0;
    });
    add(n->InterstitialLoadFailed, [self](const AdError& e) {
        LineError("InterstitialAdLoadFailedEvent: ", e);
        if (!self) return;
        // Must be cleared before the retry starts, since LoadInterstitialVideo returns at once
        // while this flag is set.
        self->_isInterstitialVideoLoading = false;
        self->_interstitialLoadRetryCnt += 1;
        self->StartCoroutine(self->LoadInterstitialVideo());
    });
    add(n->InterstitialShowFailed, [self](const AdError& e) {
        LineError("InterstitialAdShowFailedEvent: ", e);
        if (self) self->_isInterstitialVideoShowing = false;
    });
    add(n->InterstitialClosed, [self] {
        Line("InterstitialAdClosedEvent");
        if (self) self->_isInterstitialVideoShowing = false;
    });
    add(n->InterstitialShowSucceeded, [] { Line("InterstitialAdShowSucceededEvent"); });
    add(n->InterstitialClicked, [] { Line("InterstitialAdClickedEvent"); });
    add(n->InterstitialOpened, [] { Line("InterstitialAdOpenedEvent"); });

    // Both banner outcomes set _endLoadBanner, which wakes BannerLoad; _bannerLoadSucceeded tells
    // it which one happened.
    add(n->BannerLoaded, [self] {
        Line("BannerAdLoadedEvent");
        if (!self) return;
        self->_endLoadBanner = true;
        self->_bannerLoadSucceeded = true;
    });
    add(n->BannerLoadFailed, [self](const AdError& e) {
        LineError("BannerAdLoadFailedEvent: ", e);
        if (!self) return;
        self->_endLoadBanner = true;
        self->_bannerLoadSucceeded = false;
    });
    add(n->BannerClicked, [] { Line("BannerAdClickedEvent"); });
    add(n->BannerScreenPresented, [] { Line("BannerAdScreenPresentedEvent"); });
    add(n->BannerScreenDismissed, [] { Line("BannerAdScreenDismissedEvent"); });
    add(n->BannerLeftApplication, [] { Line("BannerAdLeftApplicationEvent"); });
}

void AdsManager::Unsubscribe() {
    // The service may already be gone with its object; its events went with it.
    if (AdNetwork::Current() == _network)
        for (auto& remove : _unsubscribe) remove();
    _unsubscribe.clear();
}

void AdsManager::OnDestroy() {
    SingletonComponent<AdsManager>::OnDestroy();
    Unsubscribe();
}

void AdsManager::OnApplicationPause(bool paused) {
    Line(std::string("OnApplicationPause: ") + BoolText(paused));
    if (AdNetwork* n = Network()) n->OnApplicationPause(paused);
}

void AdsManager::PauseAllSound() {
    if (SoundManager* s = SoundManager::Inst()) s->PauseSound();
}

void AdsManager::ResumeAllSound() {
    if (SoundManager* s = SoundManager::Inst()) s->UnPauseSound();
}

// Uses no member, so the wait itself does not depend on the manager's state. EndLoading cancels it
// by stopping the coroutine.
platform::Co AdsManager::LoadingIconTimer() {
    co_await platform::WaitRealtime(kLoadingIconDelaySeconds);
    if (LoadingManager* l = Loader()) l->ShowLoading();
}

void AdsManager::ShowLoading() {
    // Stopping the earlier timer restarts the delay and leaves one timer that EndLoading can stop
    // through the handle.
    StopCoroutine(_loadingIconTimer);
    // Real time: the game clock stands still while the ad is up.
    _loadingIconTimer = StartCoroutine(LoadingIconTimer());
}

void AdsManager::EndLoading() {
    StopCoroutine(_loadingIconTimer);
    _loadingIconTimer = {};
    if (LoadingManager* l = Loader()) l->HideLoading();
}

// Static, with the manager passed as a Ref, because the callback may destroy it. Sound is resumed
// and the caller answered first; only then is the manager tested and the next video requested.
void AdsManager::FinishRewarded(platform::Ref<AdsManager> self, bool result, const Callback& callback) {
    ResumeAllSound();
    if (callback) callback(result);
    if (!self) return;
    self->EndLoading();
    if (AdNetwork* n = self->Network()) n->LoadRewardedVideo();
}

// The icon is ended before the callback, so nothing touches the manager after the caller's code
// has run. Unlike FinishRewarded, this requests no new ad.
void AdsManager::FinishInterstitial(platform::Ref<AdsManager> self, bool result, const Callback& callback) {
    ResumeAllSound();
    if (self) self->EndLoading();
    if (callback) callback(result);
}

platform::Co AdsManager::ShowRewardedVideo(Callback callback, std::string placementName) {
    platform::Ref<AdsManager> self(this);
    // A second request is refused before sound or icon is touched, so the ad already showing keeps
    // its state.
    if (IsShowing()) {
        if (callback) callback(false);
        co_return;
    }
    PauseAllSound();
    ShowLoading();
    _isRewardedVideoFinished = false;
    // Raised before the service is asked, so that a show-failed event arriving inside the call
    // still lowers it and ends the wait below.
    _isRewardedVideoShowing = true;

    AdNetwork* n = Network();
    if (!n || !n->IsRewardedVideoAvailable()) {
        Line("ShowRewardedVideo: no rewarded video is available");
        // Lowered before the callback runs, so IsShowing() no longer reports this attempt to the
        // caller.
        _isRewardedVideoShowing = false;
        SystemMessage::Start("No Ads Available", 1.0f, 1.0f, 0.5f);
        FinishRewarded(self, false, callback);
        co_return;
    }
    if (placementName.empty())
        n->ShowRewardedVideo("");
    else
        n->ShowRewardedVideo(placementName);
    while (true) {
        co_await platform::EndOfFrame();
        // The manager may be destroyed during the wait, so members are read through self only
        // after this test.
        if (!self) co_return;
        if (!self->_isRewardedVideoShowing) break;
    }
    // True only if the reward event came during this showing; a video closed early, or one that
    // failed to show, gives false.
    FinishRewarded(self, self->_isRewardedVideoFinished, callback);
}

platform::Co AdsManager::ShowInterstitialVideo(Callback callback, std::string placementName) {
    platform::Ref<AdsManager> self(this);
    // With interstitials switched off the caller gets true at once, the same answer as after a
    // shown ad, so its flow continues.
    if (!_isShowAdEnabled) {
        if (callback) callback(true);
        co_return;
    }
    if (IsShowing()) {
        if (callback) callback(false);
        co_return;
    }
    ShowLoading();
    PauseAllSound();
    _isInterstitialVideoShowing = true;

    AdNetwork* n = Network();
    // Here the callback gets false, whereas a show that was started and then failed still gives
    // true below.
    if (!n || !n->IsInterstitialReady()) {
        Line("ShowInterstitialVideo: no interstitial is ready");
        _isInterstitialVideoShowing = false;
        FinishInterstitial(self, false, callback);
        co_return;
    }
    n->ShowInterstitial(placementName);
    while (true) {
        co_await platform::EndOfFrame();
        if (!self) co_return;
        if (!self->_isInterstitialVideoShowing) break;
    }
    // Closed or failed to show: either way the attempt is over and the game goes on.
    FinishInterstitial(self, true, callback);
}

platform::Co AdsManager::LoadInterstitialVideo() {
    if (_isInterstitialVideoLoading) co_return;
    AdNetwork* n = Network();
    if (!n) co_return;
    // Set before the request, so that an answer arriving inside the call can clear it and is not
    // overwritten afterwards.
    _isInterstitialVideoLoading = true;
    n->LoadInterstitial();
}

void AdsManager::LoadRewardedVideo() {
    AdNetwork* n = Network();
    // Availability is the last value the service reported, so no request is made while a video is
    // already on hand.
    if (n && !_isRewardedVideoAvailability) n->LoadRewardedVideo();
}

bool AdsManager::IsBannerLoading() const {
    platform::Engine* e = platform::Engine::Current();
    // Holding a handle is not enough: the scheduler must still be running it, so a stopped load
    // does not block new ones.
    return _bannerLoad && e && e->scheduler().IsRunning(_bannerLoad);
}

platform::Co AdsManager::BannerLoad(platform::Ref<AdsManager> self, std::string placementName) {
    AdNetwork* n = self ? self->Network() : nullptr;
    if (!n) co_return;
    // Both results are reset before the request; resetting them later could erase an answer given
    // inside LoadBanner and leave the wait without an end.
    self->_endLoadBanner = false;
    self->_bannerLoadSucceeded = false;
    n->LoadBanner(AdBannerSize::Smart, AdBannerPosition::Bottom, placementName);
    // The wait also ends when the manager is gone, since its handlers can then no longer set the
    // flag.
    co_await platform::WaitUntil([self] { return !self || self->_endLoadBanner; });
    if (!self) co_return;
    self->_bannerLoad = {};
    // Only a banner that loaded is present; after a failed load the next call tries again.
    self->_hasBannerInstance = self->_bannerLoadSucceeded;
}

// Does nothing during a load, displays a banner that is already present, and otherwise starts a
// load.
void AdsManager::ShowBannerAds() {
    if (IsBannerLoading()) return;
    if (_hasBannerInstance) {
        if (AdNetwork* n = Network()) n->DisplayBanner();
        return;
    }
    _bannerLoad = StartCoroutine(BannerLoad(this, ""));
}

// The banner still counts as present, so the next ShowBannerAds displays it without loading.
void AdsManager::HideBannerAds() {
    if (AdNetwork* n = Network()) n->HideBanner();
}

void AdsManager::DestroyBannerAds() {
    if (AdNetwork* n = Network()) n->DestroyBanner();
    // Makes the next ShowBannerAds load a new banner instead of displaying the old one.
    _hasBannerInstance = false;
}
