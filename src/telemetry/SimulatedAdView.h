#pragma once
// An ad on screen from the simulated ad network: a full-screen interstitial or rewarded video,
// or the bottom banner. The renderer draws it with a close control; a full-screen ad counts its
// own play time on the unscaled clock (ads play while the game clock is held) and, in headless
// runs, closes by itself at its end. A rewarded video closed before its end earns nothing.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "telemetry/AdNetwork.h"

class SimulatedAdNetwork;

class SimulatedAdView : public platform::Component {
  public:
    AdUnit Kind = AdUnit::Interstitial;
    std::string Placement;
    float Length = 0;   // seconds of play
    float SkipAt = -1;  // a viewer who gives up closes the ad here (no reward); -1: watches on
    bool AutoClose = true;
    bool Visible = true;  // the banner can be hidden and shown again
    platform::Ref<SimulatedAdNetwork> Network;

    float Elapsed() const { return _elapsed; }
    // Played to its end (a rewarded video has earned its reward).
    bool Completed() const { return _completed; }
    // The close control appears once a full-screen ad has played to its end.
    bool CanClose() const { return _completed; }
    bool IsClosed() const { return _closed; }

    // The close control (or the viewer leaving early). Closing twice does nothing.
    void Close();
    // A tap on the ad.
    void Click();

    void Update() override;

  private:
    float _elapsed = 0;
    bool _completed = false;
    bool _closed = false;
};
