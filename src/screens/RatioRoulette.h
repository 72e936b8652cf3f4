#pragma once
// The result screen's coin roulette: a needle swings back and forth over bands of 2, 3, 5, 3 and
// 2; where it stands when the player stops it gives the coin multiplier.
#include <functional>

#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "screens/RatioRouletteView.h"

class RatioRoulette : public platform::Component {
  public:
    using StopCallback = std::function<void(float ratio)>;

    // The needle's swing either side of the centre, in degrees.
    static constexpr float kSwingDegrees = 30;
    // A short buzz each time the needle enters another band.
    static constexpr int kVibrateMilliseconds = 10;
    static constexpr int kVibrateSoundID = 1519;
    // |e| below these: the centre band (5), then the bands beside it (3); beyond them 2.
    static constexpr float kCentreBand = 0.16f;
    static constexpr float kMiddleBand = 0.47f;

    // The multiplier under a needle at e = sin t: 5 in the centre, 3 beside it, 2 at the ends.
    static float EvaluateRatio(float e);

    float _speedRatio = 1;
    float NowArrowRatio = 1;  // the multiplier under the needle
    RatioRouletteView _view;

    void SetSpeedRatio(float speedRatio) { _speedRatio = speedRatio; }
    // Starts the needle in the centre. The stop button stops it and hands its multiplier to
    // onStop; a roulette that is already running starts over.
    void StartRoulette(StopCallback onStop);
    // Stops the needle where it stands (no callback) and returns its multiplier.
    float Stop();
    bool IsRunning() const;
    float ElapsedTime() const { return _elapsedTime; }

  private:
    static platform::Co Swing(platform::Ref<RatioRoulette> self);
    static void OnStopTap(platform::Ref<RatioRoulette> self);
    // Moves the needle to t and takes the band under it; vibrates when the band changed.
    void Evaluate(bool vibrateOnChange);

    platform::Coroutine _run;
    float _elapsedTime = 0;
    StopCallback _onStop;
};
