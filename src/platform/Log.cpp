/*
 * Sends log text to two independent places: standard error, for lines at or above the echo level,
 * and an in-memory list, while capture is on. The level shorthands go through Write, where both
 * filters sit; Contains searches that list.
 */
#include "platform/Log.h"

#include <cstdio>

#include "platform/EnumTable.h"

namespace platform {
namespace {
LogLevel g_echoLevel = LogLevel::Warning;
bool g_capture = false;
std::vector<LogLine>& Lines() {
    static std::vector<LogLine> lines;
    return lines;
}
constexpr auto LevelPrefixes = EnumNames<LogLevel>({
    {LogLevel::Info, "[info] "},
    {LogLevel::Warning, "[warn] "},
    {LogLevel::Error, "[error] "},
});
}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
    if (level >= g_echoLevel) {
        // A string_view need not end in a null, so the precision bounds the read.
        std::fprintf(stderr, "%s%.*s\n", NameOf(LevelPrefixes, level), static_cast<int>(text.size()),
                     text.data());
    }
    if (g_capture) Lines().push_back({level, std::string(text)});
}

void Debug::SetEchoLevel(LogLevel level) { g_echoLevel = level; }
void Debug::SetCapture(bool capture) { g_capture = capture; }
const std::vector<LogLine>& Debug::Captured() { return Lines(); }
void Debug::ClearCaptured() { Lines().clear(); }

bool Debug::Contains(std::string_view fragment, LogLevel level) {
    for (const auto& line : Lines()) {
        // The level is a minimum: asking for Warning also finds an Error line. An empty fragment
        // matches any line that passes it.
        if (line.level >= level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace platform
