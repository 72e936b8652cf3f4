/*
 * Makes shuffled runs of consecutive integers, and supplies the clock value that Shuffle reseeds
 * from after a seeded run.
 */
#include "framework/UtilList.h"

#include <chrono>

namespace Util::List {

int detail::WallClockMillisecond() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

std::vector<int> GetShuffledListKey(int start, int count, bool isSeed, int seed) {
    // Stays empty when count is 0 or less.
    std::vector<int> keys;
    for (int i = 0; i < count; ++i) keys.push_back(start + i);
    Shuffle(keys, isSeed, seed);
    return keys;
}

}  // namespace Util::List
