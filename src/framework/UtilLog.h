#pragma once
// Coloured debug-log lines: the text is wrapped in "<color=...>" tags that log viewers colour.
#include <string_view>

namespace Util {

struct LogColor {
    static constexpr const char* Aqua = "Aqua";
    static constexpr const char* Magneta = "Magneta";
    static constexpr const char* Lime = "Lime";
    static constexpr const char* Yellow = "Yellow";
    static constexpr const char* Red = "Red";
};

void Log(std::string_view log, std::string_view Color);

}  // namespace Util
