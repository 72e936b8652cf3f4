#pragma once
// The debug log. Lines keep their text exactly as written (coloured lines keep their
// "<color=...>" tags), so tests and tools can read them back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
  public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines at or above this level are echoed to standard error.
    static void SetEchoLevel(LogLevel level);
    // Keeps every line in memory until cleared (tests read them back).
    static void SetCapture(bool capture);
    static const std::vector<LogLine>& Captured();
    static void ClearCaptured();
    // True when a captured line of the level contains the fragment.
    static bool Contains(std::string_view fragment, LogLevel level = LogLevel::Info);
};

}  // namespace platform
