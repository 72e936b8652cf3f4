#pragma once
// Stand-ins for the services the boot installs, and a guard that installs one for a scope.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/IHaptics.h"
#include "platform/Ping.h"
#include "platform/Service.h"
#include "play/Const.h"
#include "screens/IScreenHost.h"
#include "telemetry/IPingFactory.h"
#include "telemetry/IVideoAds.h"

namespace testing_support {

// Installs `service` for the guard's lifetime (declare it after the service it installs).
template <class I>
class ScopedService {
  public:
    explicit ScopedService(I* service) : _service(service) { platform::Service<I>::Install(service); }
    ~ScopedService() { platform::Service<I>::Uninstall(_service); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

  private:
    I* _service;
};

struct RecordingHaptics final : platform::IHaptics {
    std::vector<std::pair<int, int>> vibrations;  // (milliseconds, sound id)
    void Vibrate(int milliseconds, int soundID) override { vibrations.push_back({milliseconds, soundID}); }
};

// Holds each video's callback until the test answers it.
struct HeldVideoAds final : IVideoAds {
    struct Video {
        std::string placement;
        std::vector<Const::EventParam> param;
    };
    std::vector<Video> videos;
    Callback pendingVideo, pendingInterstitial;
    int interstitials = 0;

    void ShowRewardedVideo(Callback cb, std::string placement,
                           std::vector<Const::EventParam> param) override {
        videos.push_back({std::move(placement), std::move(param)});
        pendingVideo = std::move(cb);
    }
    void ShowInterstitialVideo(Callback cb) override {
        ++interstitials;
        pendingInterstitial = std::move(cb);
    }
};

// Answers every rewarded video at once with `completed`.
struct AnsweringVideoAds final : IVideoAds {
    explicit AnsweringVideoAds(bool completed) : completed(completed) {}
    bool completed;
    std::vector<std::string> placements;
    void ShowRewardedVideo(Callback cb, std::string placement, std::vector<Const::EventParam>) override {
        placements.push_back(std::move(placement));
        if (cb) cb(completed);
    }
    void ShowInterstitialVideo(Callback cb) override {
        if (cb) cb(false);
    }
};

// Records the screens' requests; coins are credited plainly, as without a controller.
struct RecordingScreenHost final : IScreenHost {
    int reloads = 0;
    std::vector<bool> skinViews;
    std::vector<std::pair<float, platform::Transform*>> coinFlights;

    void ChangeSceneProcess() override { ++reloads; }
    void SetActiveSkin(bool isActive) override { skinViews.push_back(isActive); }
    void GetCoinWithParticle(float coin, platform::Transform* from) override {
        coinFlights.push_back({coin, from});
        Const::GetCoin(Util::FloatInfinityNumber(coin));
    }
    bool WorldToScreen(platform::Vector3, platform::Vector2&) override { return false; }
};

// Makes the probe's pings with `make`.
struct PingsFrom final : IPingFactory {
    explicit PingsFrom(std::function<std::unique_ptr<platform::Ping>(const std::string&)> make)
        : make(std::move(make)) {}
    std::function<std::unique_ptr<platform::Ping>(const std::string&)> make;
    std::unique_ptr<platform::Ping> MakePing(const std::string& address) override { return make(address); }
};

}  // namespace testing_support
