// The touch script of headless runs. Any text either is refused with the line at fault and an
// empty script, or gives events in time order on the screen with a finger that goes down before
// it moves or lifts; written back out, the events read in again the same.
#include <cmath>
#include <cstdio>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/TouchScript.h"

namespace {

const char* PhaseWord(platform::TouchPhase p) {
    switch (p) {
        case platform::TouchPhase::Began:
            return "start";
        case platform::TouchPhase::Moved:
            return "move";
        case platform::TouchPhase::Ended:
            return "end";
        default:
            return "?";
    }
}

std::string Exact(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

}  // namespace

QUORVALE_FUZZ_TARGET(TouchScript) {
    fuzz::QuietLog();
    fuzz::Bytes in(data, size);
    // A screen of 1 to 65536 pixels a side, then the script.
    const int width = 1 + ((in.Byte() << 8) | in.Byte());
    const int height = 1 + ((in.Byte() << 8) | in.Byte());
    const std::string text = in.Rest();

    platform::TouchScript script;
    std::string error;
    if (!script.Parse(text, error, width, height)) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0, error);
        FUZZ_CHECK(script.Events().empty() && script.Finished());
        return 0;
    }

    bool down = false;
    double lastTime = 0;
    std::string written;
    for (const platform::TouchScriptEvent& ev : script.Events()) {
        FUZZ_CHECK(ev.time >= lastTime && ev.time >= 0);
        FUZZ_CHECK(ev.position.x >= 0 && ev.position.x <= width);
        FUZZ_CHECK(ev.position.y >= 0 && ev.position.y <= height);
        FUZZ_CHECK((ev.phase == platform::TouchPhase::Began) != down, "line " + std::to_string(ev.line));
        down = ev.phase != platform::TouchPhase::Ended;
        lastTime = ev.time;
        // Back to the script's own form: y counted down from the top.
        written += Exact(ev.time) + " " + PhaseWord(ev.phase) + " " + Exact(ev.position.x) + " " +
                   Exact(height - static_cast<double>(ev.position.y)) + "\n";
    }
    FUZZ_CHECK(script.Duration() == lastTime);

    // events -> text -> events gives the same events.
    platform::TouchScript again;
    FUZZ_CHECK(again.Parse(written, error, width, height), error + "\n" + written);
    FUZZ_CHECK(again.Events().size() == script.Events().size());
    for (size_t i = 0; i < again.Events().size() && i < script.Events().size(); ++i) {
        const auto& a = script.Events()[i];
        const auto& b = again.Events()[i];
        // y is turned over on reading (bottom-left origin), which a double cannot always undo
        // to the last bit of a float; a millionth of the screen is far below a pixel.
        FUZZ_CHECK(a.time == b.time && a.phase == b.phase && a.position.x == b.position.x &&
                       std::fabs(a.position.y - b.position.y) <= height * 1e-6,
                   written);
    }
    return 0;
}
