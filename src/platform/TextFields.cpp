/*
 * Cuts text into trimmed pieces and blank-separated words, handed back as views into the caller's
 * buffer, which must outlive them; only the quoting helper makes a copy.
 */
#include "platform/TextFields.h"

namespace platform {

std::string_view TrimText(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // After trailing blanks start is the end of the line, so the length test below keeps an
        // empty field out.
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::string QuoteCut(std::string_view text) {
    constexpr size_t kMax = 200;
    if (text.size() <= kMax) return std::string(text);
    return std::string(text.substr(0, kMax)) + "...";
}

}  // namespace platform
