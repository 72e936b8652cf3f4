#pragma once
// The date-time texts of the save records: the device's local time to the second, written and
// read by this one piece of code. A text that does not read back counts as never set.
#include <cstdint>
#include <string>
#include <string_view>

class UserDateText {
  public:
    static constexpr int64_t OneDaySeconds = 24 * 60 * 60;

    // The local time now, as stored.
    static std::string Now();
    // Wall-clock seconds from the stored time to now; false when the text is empty or unreadable.
    static bool TrySecondsSince(std::string_view text, int64_t& seconds);
};
