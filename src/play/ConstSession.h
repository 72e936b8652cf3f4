#pragma once
// Counters that live for one launch of the app (never saved), and the nested pause of the game
// clock that every full-screen ad goes through.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Const::Session {

inline int32_t RetryCount = 0;         // plays of the same stage in a row
inline int32_t PlayCount = 0;          // plays started since launch
inline int32_t CheckedPlayTimeID = 0;  // play-time marks already logged
inline bool IsOpenAdsShown = false;
inline bool IsTriedOpenAdsAtBestTiming = false;
inline int32_t TapCount = 0;      // touches in the play state since the last tap log
inline int32_t PrevTapCount = 0;  // TapCount at the last tap log
inline float PlayTime = 0;        // game-clock seconds since the last tap log
// When the avatar collected each banknote, in seconds since launch on the unscaled clock (the
// clock of a run's mixed sound); the state dump reports them. Only the first kBanknoteTimesKept
// are kept, in room reserved at reset, so a long play neither grows nor allocates for them.
inline constexpr size_t kBanknoteTimesKept = 1024;
inline std::vector<double> BanknoteTimes;
void NoteBanknote(double unscaledTime);

inline float _prevTimeScale = 1;       // the scale to come back to after the outermost pause
inline int32_t _timeScaleStopCnt = 0;  // pauses asked for while already paused, not yet released

// value <= 0 pauses the clock (nesting); value > 0 releases one pause. The clock always comes
// back at the scale it had before the outermost pause, never at value.
void SetTimeScale(float value);
void RestoreTimeScale();

// Back to the values of a fresh launch (tests).
void Reset();

}  // namespace Const::Session
