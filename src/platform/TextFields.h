#pragma once
// The line-format helpers the text files a player or tool writes share (touch scripts,
// recordings): trimming, splitting into blank-separated fields, quoting in a message.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Without the blanks, tabs and line ends at either end.
std::string_view TrimText(std::string_view s);
// The words between blanks and tabs.
std::vector<std::string_view> SplitFields(std::string_view line);
// A piece of a file quoted in a message, cut at 200 characters so a huge line cannot flood the
// terminal.
std::string QuoteCut(std::string_view text);

}  // namespace platform
