/*
 * Acts as an ad network using timers and a private random stream. A load request sets a loading
 * flag and starts LoadSeq, which waits and then lets FinishLoad decide the outcome and raise the
 * events. A show request checks the loaded state, builds a SimulatedAdView and raises its events
 * before returning. The view later calls back when it completes, closes or is clicked, and those
 * callbacks raise the remaining events. Init has to come before a load can fill, and _showing
 * limits full-screen ads to one at a time.
 */
#include "telemetry/SimulatedAdNetwork.h"

#include <cstdio>
#include <set>

#include "platform/BuildConfig.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "telemetry/SimulatedAdView.h"

using platform::BuildConfig;

namespace {

constexpr const char* kSection = "Ads";

// %g drops trailing zeros, so messages show 0.5 and 2 as a person would write them.
std::string Shown(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// The finished message is what the set remembers, so reading the same bad value again stays quiet,
// while a different bad value for that key is logged anew.
void Misfit(const std::string& key, const std::string& value, const char* expected,
            const std::string& shownDefault) {
    static std::set<std::string> reported;
    std::string message = BuildConfig::FilePath(kSection) + ": \"" + key + "\" is " + value + ", should be " +
                          expected + "; using " + shownDefault;
    if (reported.insert(message).second) platform::Debug::LogError(message);
}

// Both limits are allowed values. Anything beyond them gives the default, not the nearest limit:
// with a default of 1, a FillRate of -0.2 becomes 1, not 0.
float Ranged(const std::string& key, float def, float lo, float hi, const char* expected) {
    float v = BuildConfig::GetFloat(kSection, key, def);
    if (v < lo || v > hi) {
        Misfit(key, Shown(v), expected, Shown(def));
        return def;
    }
    return v;
}

// Starts from the defaults, so settings that do not apply to a format keep them: a banner's
// AdSeconds is not read and stays 0, which the 0.1 minimum would refuse.
SimulatedAdNetwork::FormatConfig ReadFormat(const std::string& name,
                                            const SimulatedAdNetwork::FormatConfig& def, bool fullScreen,
                                            bool rewarded) {
    SimulatedAdNetwork::FormatConfig f = def;
    f.FillRate = Ranged(name + ".FillRate", def.FillRate, 0, 1, "a number from 0 to 1");
    f.LoadSeconds =
        Ranged(name + ".LoadSeconds", def.LoadSeconds, 0, 3600, "a number of seconds from 0 to 3600");
    std::string pattern = BuildConfig::GetString(kSection, name + ".LoadPattern", def.LoadPattern);
    // One wrong character, a lower-case f included, discards the whole pattern.
    if (pattern.find_first_not_of("FS?") != std::string::npos) {
        Misfit(name + ".LoadPattern", "\"" + pattern + "\"", "made of the letters F, S and ?",
               def.LoadPattern.empty() ? "no pattern" : "\"" + def.LoadPattern + "\"");
        pattern = def.LoadPattern;
    }
    f.LoadPattern = pattern;
    if (fullScreen) {
        f.AdSeconds =
            Ranged(name + ".AdSeconds", def.AdSeconds, 0.1f, 3600, "a number of seconds from 0.1 to 3600");
        f.ShowFailRate = Ranged(name + ".ShowFailRate", def.ShowFailRate, 0, 1, "a number from 0 to 1");
    }
    if (rewarded) f.WatchedToEnd = BuildConfig::GetBool(kSection, name + ".WatchedToEnd", def.WatchedToEnd);
    return f;
}

void Note(const std::string& text) { platform::Debug::Log("SimulatedAdNetwork -> " + text); }

}  // namespace

SimulatedAdNetwork::Config SimulatedAdNetwork::LoadConfig() {
    Config def;
    Config c;
    // Read as signed and converted by wrapping, so a negative seed works too: -1 becomes the
    // largest uint64_t.
    int64_t seed = BuildConfig::GetInt64(kSection, "Seed", static_cast<int64_t>(def.Seed));
    c.Seed = static_cast<uint64_t>(seed);
    c.AutoClose = BuildConfig::GetBool(kSection, "AutoClose", def.AutoClose);
    c.RewardedVideo = ReadFormat("RewardedVideo", def.RewardedVideo, true, true);
    c.Interstitial = ReadFormat("Interstitial", def.Interstitial, true, false);
    c.Banner = ReadFormat("Banner", def.Banner, false, false);
    return c;
}

SimulatedAdView* SimulatedAdNetwork::ShowingAd() const { return _showing.get(); }
SimulatedAdView* SimulatedAdNetwork::Banner() const { return _banner.get(); }

// Restarts the random stream, so the same seed gives the same rolls again. The load counters are
// left alone: after three loads, a new LoadPattern is read from its fourth letter.
void SimulatedAdNetwork::SetConfig(const Config& config) {
    _config = config;
    _rng = config.Seed;
}

void SimulatedAdNetwork::Awake() {
    SetConfig(LoadConfig());
    // A network installed earlier keeps its place.
    if (!AdNetwork::Current()) AdNetwork::Install(this);
}

// Uninstalls only itself, since another network may be the current one. The ad objects survive
// scene changes, so they have to be destroyed here explicitly.
void SimulatedAdNetwork::OnDestroy() {
    if (AdNetwork::Current() == this) AdNetwork::Install(nullptr);
    if (_showing) platform::Destroy(_showing->gameObject());
    if (_banner) platform::Destroy(_banner->gameObject());
}

// Each call uses up one number of the stream, even for a chance of 0 or 1, so adding or removing a
// roll shifts the outcomes after it.
bool SimulatedAdNetwork::Roll(float chance) {
    // splitmix64: a small stream of our own, so a seeded game run stays the same run.
    uint64_t z = (_rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits, which a double holds exactly, and scales them to the range from 0 up
    // to but not including 1. A chance of 0 therefore never passes and a chance of 1 always does.
    double u = static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    return u < static_cast<double>(chance);
}

// The index counts one format's loads from 0 and advances on each call. With "FS?" the first load
// fails, the second fills, and the third and later ones roll against FillRate. A load settled by a
// letter draws no random number.
bool SimulatedAdNetwork::Fills(const FormatConfig& format, int32_t& loadIndex) {
    size_t i = static_cast<size_t>(loadIndex++);
    if (i < format.LoadPattern.size()) {
        char c = format.LoadPattern[i];
        if (c == 'F') return false;
        if (c == 'S') return true;
    }
    return Roll(format.FillRate);
}

// SetManualLoadRewardedVideo has to be called before this to keep the first rewarded load from
// starting by itself. The unit list is only logged and an empty key only warned about; neither
// stops a format from loading.
void SimulatedAdNetwork::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    std::string units;
    for (AdUnit u : adUnits) units += (units.empty() ? "" : ", ") + std::string(ToString(u));
    if (appKey.empty()) platform::Debug::LogWarning("SimulatedAdNetwork -> no application key is configured");
    Note("Init (" + units + ")");
    _initialized = true;
    if (!_manualRewarded) LoadRewardedVideo();
}

void SimulatedAdNetwork::SetMetaData(const std::string& key, const std::string& value) {
    Note("SetMetaData " + key + " = " + value);
}

// Takes a Ref and asks it again after the wait, because the component may be gone by then and the
// result is dropped. The delay is fixed when the load starts, but FinishLoad uses the
// configuration in force when the wait ends.
platform::Co SimulatedAdNetwork::LoadSeq(platform::Ref<SimulatedAdNetwork> self, AdUnit unit) {
    const FormatConfig& f = unit == AdUnit::RewardedVideo  ? self->_config.RewardedVideo
                            : unit == AdUnit::Interstitial ? self->_config.Interstitial
                                                           : self->_config.Banner;
    // Never answers inside the call: a caller that retries on failure must not recurse.
    co_await platform::WaitRealtime(f.LoadSeconds);
    if (SimulatedAdNetwork* n = self.get()) n->FinishLoad(unit);
}

// Does nothing while a load is running or an ad is waiting, so the automatic calls after Init, a
// failed load or a close cannot start a second load.
void SimulatedAdNetwork::LoadRewardedVideo() {
    if (_rewardedLoading || _rewardedAvailable) return;
    _rewardedLoading = true;
    StartCoroutine(LoadSeq(this, AdUnit::RewardedVideo));
}

void SimulatedAdNetwork::LoadInterstitial() {
    if (_interstitialLoading) return;
    _interstitialLoading = true;
    StartCoroutine(LoadSeq(this, AdUnit::Interstitial));
}

// Size and position are not used. The placement is kept because the view is made only once the
// load fills; a call during a running load is dropped along with its placement.
void SimulatedAdNetwork::LoadBanner(AdBannerSize, AdBannerPosition, const std::string& placementName) {
    if (_bannerLoading) return;
    _bannerLoading = true;
    _bannerPlacement = placementName;
    StartCoroutine(LoadSeq(this, AdUnit::Banner));
}

// Each loading flag is cleared before the events go out, so a handler can ask for the next load at
// once. Before Init a load fails without calling Fills, which leaves the pattern position and the
// random stream untouched.
void SimulatedAdNetwork::FinishLoad(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo: {
            _rewardedLoading = false;
            bool filled = _initialized && Fills(_config.RewardedVideo, _rewardedLoads);
            // Listeners hear only of changes: a failed load with nothing available before raises
            // no event, and the retry below starts another full wait.
            if (filled != _rewardedAvailable) {
                _rewardedAvailable = filled;
                RewardedVideoAvailabilityChanged.Invoke(filled);
            }
            if (!filled && !_manualRewarded) LoadRewardedVideo();
            break;
        }
        case AdUnit::Interstitial:
            _interstitialLoading = false;
            if (!_initialized) {
                InterstitialLoadFailed.Invoke(AdError{508, "Load Fail - the network is not initialised"});
            } else if (Fills(_config.Interstitial, _interstitialLoads)) {
                _interstitialReady = true;
                InterstitialReady.Invoke();
            } else {
                _interstitialReady = false;
                InterstitialLoadFailed.Invoke(AdError{509, "Load Fail - no ads to show"});
            }
            break;
        case AdUnit::Banner:
            _bannerLoading = false;
            if (_initialized && Fills(_config.Banner, _bannerLoads)) {
                // The old banner goes only once its replacement has filled; after a failed load it
                // stays. The new view starts visible even if the old one was hidden.
                if (_banner) platform::Destroy(_banner->gameObject());
                _banner = MakeView(AdUnit::Banner, _bannerPlacement, _config.Banner);
                BannerLoaded.Invoke();
            } else {
                BannerLoadFailed.Invoke(AdError{606, "Load Fail - no banner fill"});
            }
            break;
        case AdUnit::Offerwall:
            break;
    }
}

SimulatedAdView* SimulatedAdNetwork::MakeView(AdUnit unit, const std::string& placement,
                                              const FormatConfig& f) {
    const char* name = unit == AdUnit::Banner          ? "BannerAd"
                       : unit == AdUnit::RewardedVideo ? "RewardedVideoAd"
                                                       : "InterstitialAd";
    platform::GameObject* obj = platform::GameObject::Create(name);
    // An ad stays on screen through a scene change behind it.
    platform::DontDestroyOnLoad(obj);
    auto* view = obj->AddComponent<SimulatedAdView>();
    view->Kind = unit;
    view->Placement = placement;
    view->Length = f.AdSeconds;
    // A rewarded video of 15 seconds that is not watched to the end closes at 7.5; -1 turns the
    // early close off.
    view->SkipAt = (unit == AdUnit::RewardedVideo && !f.WatchedToEnd) ? f.AdSeconds * 0.5f : -1.0f;
    view->AutoClose = _config.AutoClose;
    view->Network = this;
    return view;
}

// Refusals come before the roll, so they draw no random number. A failed roll leaves the video
// available for another try. On success the state changes before the events go out, so a handler
// already sees the video as used up.
void SimulatedAdNetwork::ShowRewardedVideo(const std::string& placementName) {
    if (!_initialized || !_rewardedAvailable || _showing) {
        RewardedVideoShowFailed.Invoke(AdError{509, "Show Fail - no ads to show"});
        return;
    }
    if (Roll(_config.RewardedVideo.ShowFailRate)) {
        RewardedVideoShowFailed.Invoke(AdError{520, "Show Fail - the ad could not be shown"});
        return;
    }
    _rewardedAvailable = false;
    _showing = MakeView(AdUnit::RewardedVideo, placementName, _config.RewardedVideo);
    RewardedVideoAvailabilityChanged.Invoke(false);
    RewardedVideoOpened.Invoke();
    RewardedVideoStarted.Invoke();
}

// Nothing here reloads an interstitial after it is used, unlike a rewarded video: the caller has
// to call LoadInterstitial again.
void SimulatedAdNetwork::ShowInterstitial(const std::string& placementName) {
    if (!_initialized || !_interstitialReady || _showing) {
        InterstitialShowFailed.Invoke(AdError{509, "Show Fail - no ads to show"});
        return;
    }
    _interstitialReady = false;  // a loaded interstitial is shown once, or lost with a failed show
    if (Roll(_config.Interstitial.ShowFailRate)) {
        InterstitialShowFailed.Invoke(AdError{520, "Show Fail - the ad could not be shown"});
        return;
    }
    _showing = MakeView(AdUnit::Interstitial, placementName, _config.Interstitial);
    InterstitialOpened.Invoke();
    InterstitialShowSucceeded.Invoke();
}

// Reached only when an ad plays to its end, so a video closed early raises neither event. It runs
// ahead of the automatic close, which puts the reward before RewardedVideoClosed.
void SimulatedAdNetwork::OnAdViewCompleted(SimulatedAdView& view) {
    if (view.Kind != AdUnit::RewardedVideo) return;
    RewardedVideoEnded.Invoke();
    AdPlacement placement{view.Placement.empty() ? "DefaultRewardedVideo" : view.Placement, "Virtual Item",
                          1};
    RewardedVideoRewarded.Invoke(placement);
}

// The reference is cleared before the closed event, so a handler can show the next loaded ad
// straight away. The comparisons keep a view that has been replaced from clearing its successor.
void SimulatedAdNetwork::OnAdViewClosed(SimulatedAdView& view) {
    if (view.Kind == AdUnit::Banner) {
        if (_banner.get() == &view) _banner.Reset();
        return;
    }
    if (_showing.get() == &view) _showing.Reset();
    if (view.Kind == AdUnit::RewardedVideo) {
        RewardedVideoClosed.Invoke();
        if (!_manualRewarded) LoadRewardedVideo();
    } else {
        InterstitialClosed.Invoke();
    }
}

void SimulatedAdNetwork::OnAdViewClicked(SimulatedAdView& view) {
    switch (view.Kind) {
        case AdUnit::RewardedVideo:
            RewardedVideoClicked.Invoke(AdPlacement{view.Placement, "Virtual Item", 1});
            break;
        case AdUnit::Interstitial:
            InterstitialClicked.Invoke();
            break;
        case AdUnit::Banner:
            BannerClicked.Invoke();
            break;
        case AdUnit::Offerwall:
            break;
    }
}

void SimulatedAdNetwork::DisplayBanner() {
    if (SimulatedAdView* b = _banner.get()) {
        b->Visible = true;
        b->gameObject()->SetActive(true);
    }
}

// Acts on the present banner only and is not remembered: hiding before a load finishes does not
// hide the banner that load makes.
void SimulatedAdNetwork::HideBanner() {
    if (SimulatedAdView* b = _banner.get()) {
        b->Visible = false;
        b->gameObject()->SetActive(false);
    }
}

// A banner load under way carries on and can still put up a new banner.
void SimulatedAdNetwork::DestroyBanner() {
    if (SimulatedAdView* b = _banner.get()) platform::Destroy(b->gameObject());
    _banner.Reset();
}

void SimulatedAdNetwork::OnApplicationPause(bool paused) {
    Note(std::string("OnApplicationPause ") + (paused ? "true" : "false"));
}
