#pragma once
// The fail screen's roulette: the same swinging needle as the result roulette, with a base coin
// text and an ad coin text that shows the base times the multiplier under the needle.
#include <string>

#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Graphic.h"
#include "screens/RatioRouletteView.h"

class Roulette : public platform::Component {
  public:
    float _speed = 1;
    float _nowArrowRatio = 1;
    float _evaluateValue = 0;  // e = sin t of the last frame
    float _elapsedTime = 0;    // t; kept across a stop, so a restart goes on from there
    float _baseCoinAmount = 0;
    platform::Ref<platform::ui::Text> _baseCoinText;
    platform::Ref<platform::ui::Text> _adCoinView;
    RatioRouletteView _view;

    // Shows the base once and swings until stopped, refreshing the ad coins every frame.
    void StartRoulette(float baseCoinAmount);
    // Stops the needle where it stands and returns its multiplier.
    float Stop();
    bool IsRunning() const;
    float NowArrowRatio() const { return _nowArrowRatio; }
    // The base times the multiplier, rounded up.
    float AdCoinAmount() const;

    // "+{0}": a whole number without decimals, else its shortest form.
    static std::string PlusText(float value);

  private:
    static platform::Co Swing(platform::Ref<Roulette> self);
    void Evaluate(bool vibrateOnChange);

    platform::Coroutine _run;
};
