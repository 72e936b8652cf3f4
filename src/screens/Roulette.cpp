/*
 * Runs the needle with RatioRoulette's bands and swing, and rewrites the ad coin text on each
 * Evaluate. The stop button is not wired here: the owner calls Stop and then reads AdCoinAmount,
 * which stays at the stopped multiplier.
 */
#include "screens/Roulette.h"

#include <cmath>
#include <cstdio>

#include "platform/IHaptics.h"
#include "platform/Time.h"
#include "screens/RatioRoulette.h"
#include "sound/AudioManager.h"

std::string Roulette::PlusText(float value) {
    char buf[48];
    // 250 gives "+250" and 2.5 gives "+2.5"; from 1e15 up, %g keeps the text short.
    if (std::isfinite(value) && std::fabs(value) < 1e15f && value == std::trunc(value))
        std::snprintf(buf, sizeof buf, "+%.0f", static_cast<double>(value));
    else
        std::snprintf(buf, sizeof buf, "+%g", static_cast<double>(value));
    return buf;
}

void Roulette::StartRoulette(float baseCoinAmount) {
    Stop();
    // Set before Swing starts, whose first Evaluate already multiplies it.
    _baseCoinAmount = baseCoinAmount;
    if (_baseCoinText) _baseCoinText->text = PlusText(_baseCoinAmount);
    _run = StartCoroutine(Swing(platform::Ref<Roulette>(this)));
}

float Roulette::Stop() {
    if (_run) StopCoroutine(_run);
    _run = {};
    return _nowArrowRatio;
}

bool Roulette::IsRunning() const { return _run && platform::Scheduler::Current().IsRunning(_run); }

// A base of 12.5 at 3 gives 37.5, shown as 38.
float Roulette::AdCoinAmount() const { return std::ceil(_baseCoinAmount * _nowArrowRatio); }

void Roulette::Evaluate(bool vibrateOnChange) {
    _evaluateValue = std::sin(_elapsedTime);
    _view.SetArrowAngle(_evaluateValue * RatioRoulette::kSwingDegrees);
    const float ratio = RatioRoulette::EvaluateRatio(_evaluateValue);
    if (vibrateOnChange && ratio != _nowArrowRatio) {
        platform::IHaptics::Request(RatioRoulette::kVibrateMilliseconds, RatioRoulette::kVibrateSoundID);
        AudioManager::PlaySE(SE::ShapeRoulette);
    }
    _nowArrowRatio = ratio;
    if (_adCoinView) _adCoinView->text = PlusText(AdCoinAmount());
}

platform::Co Roulette::Swing(platform::Ref<Roulette> self) {
    // Takes the starting band silently, so the buzz marks only later changes.
    self->Evaluate(false);
    while (true) {
        co_await platform::NextFrame();
        if (!self) co_return;
        self->_elapsedTime += platform::Time::deltaTime() * self->_speed;
        self->Evaluate(true);
    }
}
