#pragma once
// Designer tuning of the reward roulette: how long the take-the-base button stays hidden and how
// fast the needle swings.

class UIRewardParameters {
  public:
    float _rouletteCancelButtonDelayTime = 2;  // seconds
    float _rouletteSpeedRatio = 1;

    float RouletteCancelButtonDelayTime() const { return _rouletteCancelButtonDelayTime; }
    float RouletteSpeedRatio() const { return _rouletteSpeedRatio; }
};
