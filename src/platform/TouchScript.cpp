/*
 * Turns a text of timed finger events into pointer events queued in Input as a run's clock
 * advances. Load reads a file and passes its text to Parse, which checks each line against the
 * ones before it and keeps the events only if the whole text passes. Feed then walks the kept
 * events with a cursor, so each is queued once. Parse and Load both reset that cursor, so a new
 * script starts from its first event.
 */
#include "platform/TouchScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/BoundedFile.h"
#include "platform/TextFields.h"

namespace platform {
namespace {

// A finite decimal number taking the whole field.
bool ParseNumber(std::string_view field, double& out) {
    // strtod needs a terminated string, which a view into the middle of a line is not, hence the
    // copy.
    std::string text(field);
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The end pointer rejects trailing characters, as in "1.5s", and the finite check rejects
    // "inf", "nan" and overflowing values such as "1e999".
    return end == text.c_str() + text.size() && !text.empty() && std::isfinite(out);
}

// A script lifts its finger with an end; it has no cancel.
bool ParsePhase(std::string_view word, TouchPhase& out) {
    const std::optional<TouchPhase> phase = ValueOf(TouchPhaseWords, word);
    if (!phase || *phase == TouchPhase::Canceled) return false;
    out = *phase;
    return true;
}

std::string LineError(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

bool TouchScript::Parse(std::string_view text, std::string& error, int screenWidth, int screenHeight) {
    _events.clear();
    _next = 0;
    // Events gather in a local list, so an early return on a bad line leaves the script empty as
    // cleared above.
    std::vector<TouchScriptEvent> events;
    bool down = false;
    int lineNo = 0;
    size_t pos = 0;
    // With <= a last line without a line end is still read; a text ending in one gives an extra
    // empty line, which is skipped.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = TrimText(text.substr(pos, nl - pos));
        pos = nl + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;

        std::vector<std::string_view> f = SplitFields(line);
        // A comment cannot follow an event on its line: its words would count as extra fields.
        if (f.size() != 4)
            return error = LineError(
                       lineNo, "expected 'seconds start|move|end x y', got '" + QuoteCut(line) + "'"),
                   false;
        TouchScriptEvent ev;
        ev.line = lineNo;
        double x = 0, y = 0;
        if (!ParseNumber(f[0], ev.time) || ev.time < 0)
            return error =
                       LineError(lineNo, "time '" + QuoteCut(f[0]) + "' is not a number of seconds >= 0"),
                   false;
        if (!ParsePhase(f[1], ev.phase))
            return error = LineError(lineNo, "phase '" + QuoteCut(f[1]) + "' is not start, move or end"),
                   false;
        if (!ParseNumber(f[2], x) || !ParseNumber(f[3], y))
            return error = LineError(lineNo, "position '" + QuoteCut(f[2]) + " " + QuoteCut(f[3]) +
                                                 "' is not two numbers"),
                   false;
        // Both edges count as on the screen: x may equal screenWidth.
        if (x < 0 || x > screenWidth || y < 0 || y > screenHeight)
            return error = LineError(lineNo, "position " + QuoteCut(f[2]) + " " + QuoteCut(f[3]) +
                                                 " lies outside the " + std::to_string(screenWidth) + " x " +
                                                 std::to_string(screenHeight) + " screen"),
                   false;
        // Equal times pass, and Feed relies on this order to stop at the first event not yet due.
        if (!events.empty() && ev.time < events.back().time)
            return error = LineError(lineNo, "time " + QuoteCut(f[0]) + " is before the line above"),
                   false;
        if (ev.phase == TouchPhase::Began && down)
            return error = LineError(lineNo, "start while the finger is already down"), false;
        if (ev.phase != TouchPhase::Began && !down)
            return error = LineError(lineNo, QuoteCut(f[1]) + " without a start"), false;
        down = ev.phase != TouchPhase::Ended;
        // Flips y to the bottom-left origin: 1500 on a screen 1920 high becomes 420.
        ev.position = {static_cast<float>(x), static_cast<float>(screenHeight - y)};
        events.push_back(ev);
    }
    _events = std::move(events);
    return true;
}

bool TouchScript::Load(const std::string& path, std::string& error, int screenWidth, int screenHeight) {
    // Cleared here too, since a failed read returns before Parse could drop the previous script.
    _events.clear();
    _next = 0;
    std::string text;
    if (!ReadBoundedFile(path, MaxFileBytes, "a file of touches", text, error)) return false;
    if (!Parse(text, error, screenWidth, screenHeight)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void TouchScript::Feed(double frameTime) {
    // A small tolerance, so that an event at 0.5 s lands in the frame that ends at 0.5 s even
    // after the frame times have been summed in floating point.
    constexpr double kEps = 1e-6;
    // Everything due goes in, as a window would deliver it; the input step gives each press and
    // each lift a frame of its own.
    while (_next < _events.size() && _events[_next].time <= frameTime + kEps) {
        const TouchScriptEvent& ev = _events[_next++];
        Input::QueuePointer(ev.phase, ev.position);
    }
}

}  // namespace platform
