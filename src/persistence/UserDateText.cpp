/*
 * Turns the clock's time into stored text and measures the seconds since such a text, leaving the
 * output untouched on failure.
 */
#include "persistence/UserDateText.h"

#include "platform/Clock.h"

std::string UserDateText::Now() { return platform::Clock::Now().ToText(); }

bool UserDateText::TrySecondsSince(std::string_view text, int64_t& seconds) {
    platform::DateTime then;
    if (text.empty() || !platform::DateTime::TryParse(text, then)) return false;
    seconds = platform::Clock::Now().ToSeconds() - then.ToSeconds();
    return true;
}
