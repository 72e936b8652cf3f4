#pragma once
// Named stopwatches for ad-hoc timing in the log: performanceTime("load") ... performanceTimeEnd
// ("load") logs "load : <whole ms>ms". Measured on a steady clock.
#include <string_view>

namespace Util {

// Starts a stopwatch under key. A key that is already running is refused with an error line and
// the first stopwatch keeps running; returns whether a new one started.
bool performanceTime(std::string_view key);
// Stops the stopwatch under key, logs its elapsed milliseconds and forgets the key. Returns the
// milliseconds, or -1 when no stopwatch runs under key.
double performanceTimeEnd(std::string_view key);

}  // namespace Util
