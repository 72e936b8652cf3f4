#pragma once
// Scripted touches for headless runs, one event a line:
//
//   # seconds  phase  x    y
//   0.50       start  540  1500
//   0.60       move   640  1500
//   1.20       end    640  1500
//
// Positions are screen pixels with y counted DOWN from the top edge (as screenshots and most
// tools count them); they become the engine's bottom-left origin when fed. Blank lines and lines
// starting with '#' are skipped. Times never go back, a finger goes down before it moves or
// lifts, and every position lies on the screen. Lines may share a time: "0.5 start" and
// "0.5 end" are a tap pressed and released within one frame.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace platform {

struct TouchScriptEvent {
    double time = 0;  // seconds since the start of the run
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;  // engine pixels, origin bottom-left
    int line = 0;
};

class TouchScript {
  public:
    // False with "line N: what is wrong" in error at the first bad line; the script is then empty.
    bool Parse(std::string_view text, std::string& error, int screenWidth = 1080, int screenHeight = 1920);
    // Reads the file and parses it; the error names the file. Directories and files larger than
    // MaxFileBytes are refused.
    static constexpr size_t MaxFileBytes = size_t{64} << 20;
    bool Load(const std::string& path, std::string& error, int screenWidth = 1080, int screenHeight = 1920);

    // Queues into Input, in order, every event due by frameTime (the time the frame about to run
    // will have).
    void Feed(double frameTime);

    bool Finished() const { return _next >= _events.size(); }
    const std::vector<TouchScriptEvent>& Events() const { return _events; }
    // The time of the last event, 0 when there is none.
    double Duration() const { return _events.empty() ? 0 : _events.back().time; }

  private:
    std::vector<TouchScriptEvent> _events;
    size_t _next = 0;
};

}  // namespace platform
