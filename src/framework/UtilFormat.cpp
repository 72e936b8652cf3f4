/*
 * Builds clock and zero-padded texts: the time functions split a float of seconds into whole
 * parts, pad each to two digits through the number overload of zerofillText, then join them or put
 * them into a format. For 3725 seconds the parts are 1, 2 and 5, giving "01:02:05", while the form
 * without hours gives "62:05".
 */
#include "framework/UtilFormat.h"

#include <cmath>

namespace Util {

// Works on characters, not on a value: "7" with 2 becomes "007" and is cut to "07", so longer text
// loses its front.
std::string zerofillText(std::string_view text, int digits) {
    if (digits < 2) digits = 1;
    std::string s(static_cast<size_t>(digits), '0');
    s += text;
    return s.substr(s.size() - static_cast<size_t>(digits));
}

std::string zerofillText(int64_t number, int digits) {
    // Magnitude in unsigned so the smallest 64-bit value has a positive form.
    uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    std::string body = std::to_string(magnitude);
    // Testing digits > 0 first matters, because a negative count cast to size_t would become huge.
    // Padding goes in before the sign, so -5 with 3 gives "-005".
    if (digits > 0 && body.size() < static_cast<size_t>(digits)) body.insert(0, digits - body.size(), '0');
    return number < 0 ? "-" + body : body;
}

namespace {
int64_t Whole(double v) {
    // Converting an infinity or NaN to an integer is undefined, so such times count as 0.
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::floor(v));
}
int64_t Hours(float t) { return Whole(t / 3600.0); }
int64_t Minutes(float t) { return Whole(std::fmod(static_cast<double>(t), 3600.0) / 60.0); }
int64_t Seconds(float t) { return Whole(std::fmod(static_cast<double>(t), 60.0)); }

void ReplaceAll(std::string& s, std::string_view from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement is never scanned again; from
    // must not be empty or the loop would not end.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}
}  // namespace

std::string GetFormattedTime(std::string_view format, float time) {
    std::string s(format);
    // Matches anywhere in the format, so the "mm" in a word such as "comma" is replaced too.
    ReplaceAll(s, "hh", zerofillText(Hours(time), 2));
    ReplaceAll(s, "mm", zerofillText(Minutes(time), 2));
    ReplaceAll(s, "ss", zerofillText(Seconds(time), 2));
    return s;
}

std::string GetFormattedTimeHMS(float time) {
    return zerofillText(Hours(time), 2) + ":" + zerofillText(Minutes(time), 2) + ":" +
           zerofillText(Seconds(time), 2);
}

std::string GetFormattedTimeMS(float time) {
    return zerofillText(Whole(time / 60.0), 2) + ":" + zerofillText(Seconds(time), 2);
}

}  // namespace Util
