/*
 * Swings a needle along a sine of the scaled elapsed time and keeps the multiplier under it in
 * NowArrowRatio. StartRoulette arms the stop button and starts the Swing coroutine, which calls
 * Evaluate each frame; a tap ends it through OnStopTap.
 */
#include "screens/RatioRoulette.h"

#include <cmath>
#include <utility>

#include "platform/IHaptics.h"
#include "platform/Time.h"
#include "sound/AudioManager.h"

// The sign is dropped, so both sides match: -0.3 and 0.3 both give 3.
float RatioRoulette::EvaluateRatio(float e) {
    const float a = std::fabs(e);
    if (a < kCentreBand) return 5;
    if (a < kMiddleBand) return 3;
    return 2;
}

void RatioRoulette::StartRoulette(StopCallback onStop) {
    // Ends an earlier swing first, or two coroutines would advance the same time.
    Stop();
    _onStop = std::move(onStop);
    _elapsedTime = 0;
    platform::Ref<RatioRoulette> self(this);
    _view.SetStopAction([self] { OnStopTap(self); });
    _run = StartCoroutine(Swing(self));
}

float RatioRoulette::Stop() {
    if (_run) StopCoroutine(_run);
    _run = {};
    return NowArrowRatio;
}

bool RatioRoulette::IsRunning() const { return _run && platform::Scheduler::Current().IsRunning(_run); }

void RatioRoulette::OnStopTap(platform::Ref<RatioRoulette> self) {
    // A second tap after the needle stopped does nothing.
    if (!self || !self->IsRunning()) return;
    const float ratio = self->Stop();
    self->_view.ClearStopAction();
    // The callback is moved out and the button cleared before the call, so a callback that starts
    // the roulette again keeps its new handlers.
    if (StopCallback onStop = std::move(self->_onStop)) onStop(ratio);
}

void RatioRoulette::Evaluate(bool vibrateOnChange) {
    const float e = std::sin(_elapsedTime);
    _view.SetArrowAngle(e * kSwingDegrees);
    const float ratio = EvaluateRatio(e);
    if (vibrateOnChange && ratio != NowArrowRatio) {
        platform::IHaptics::Request(kVibrateMilliseconds, kVibrateSoundID);
        AudioManager::PlaySE(SE::ShapeRoulette);
    }
    NowArrowRatio = ratio;
}

platform::Co RatioRoulette::Swing(platform::Ref<RatioRoulette> self) {
    // The first band is taken without a buzz: only crossing into another band is felt.
    self->Evaluate(false);
    while (true) {
        co_await platform::NextFrame();
        // The component may have been destroyed during the wait.
        if (!self) co_return;
        self->_elapsedTime += platform::Time::deltaTime() * self->_speedRatio;
        self->Evaluate(true);
    }
}
