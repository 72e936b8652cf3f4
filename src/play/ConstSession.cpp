#include "play/ConstSession.h"

#include "platform/Time.h"

namespace Const::Session {

void SetTimeScale(float value) {
    if (value <= 0) {
        // Only the outermost pause remembers the running scale; inner ones are counted so the
        // clock stays stopped until each of them has been released.
        if (platform::Time::timeScale() != 0)
            _prevTimeScale = platform::Time::timeScale();
        else
            _timeScaleStopCnt += 1;
        platform::Time::setTimeScale(0);
        return;
    }
    if (_timeScaleStopCnt >= 1) {
        _timeScaleStopCnt -= 1;
        return;
    }
    platform::Time::setTimeScale(_prevTimeScale);
}

void RestoreTimeScale() { SetTimeScale(_prevTimeScale); }

void Reset() {
    RetryCount = 0;
    PlayCount = 0;
    CheckedPlayTimeID = 0;
    IsOpenAdsShown = false;
    IsTriedOpenAdsAtBestTiming = false;
    TapCount = 0;
    PrevTapCount = 0;
    PlayTime = 0;
    BanknoteTimes.clear();
    BanknoteTimes.reserve(kBanknoteTimesKept);
    _prevTimeScale = 1;
    _timeScaleStopCnt = 0;
}

void NoteBanknote(double unscaledTime) {
    if (BanknoteTimes.size() < kBanknoteTimesKept) BanknoteTimes.push_back(unscaledTime);
}

}  // namespace Const::Session
