/*
 * Keeps the start time of each running key in one process-wide map; starting adds an entry, and
 * ending removes it so the key can be used again.
 */
#include "framework/PerformanceTime.h"

#include <chrono>
#include <map>
#include <sstream>
#include <string>

#include "platform/Log.h"

namespace Util {

namespace {
using Clock = std::chrono::steady_clock;
// The transparent comparator std::less<> lets find() take a string_view without building a string.
std::map<std::string, Clock::time_point, std::less<>>& Watches() {
    static std::map<std::string, Clock::time_point, std::less<>> watches;
    return watches;
}
}  // namespace

bool performanceTime(std::string_view key) {
    auto [it, added] = Watches().try_emplace(std::string(key), Clock::now());
    if (!added)
        platform::Debug::LogError("performanceTime: a stopwatch is already running under " +
                                  std::string(key));
    return added;
}

double performanceTimeEnd(std::string_view key) {
    auto& watches = Watches();
    auto it = watches.find(key);
    if (it == watches.end()) return -1;
    // Read before the erase and the logging, so neither counts towards the result.
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - it->second).count();
    watches.erase(it);
    std::ostringstream line;
    // The cast drops the fraction: 12.9 logs as "12ms" while the caller gets 12.9.
    line << key << " : " << static_cast<long long>(ms) << "ms";  // whole milliseconds
    platform::Debug::Log(line.str());
    return ms;
}

}  // namespace Util
