#pragma once
// Runs the whole game in a window, booted from "AppLaunch" as a launch is: the shop, its
// screens, the ads, the loading cover and the system message drawn by the GLES renderer at the
// display's rate with vertical sync, steered with the mouse (or played by the bot). With a
// screenshot asked for it steps game time at a fixed 1/60 s a frame, off-screen, and writes the
// picture once the time is reached.
#include <optional>
#include <string>

#include "run/CommandLine.h"
#include "run/ShopOnlySession.h"
#include "screens/UIList.h"

namespace run {
class Replay;
}  // namespace run

namespace app {

struct WindowOptions {
    run::SessionOptions Session;    // ScreenWidth/ScreenHeight are taken from Width/Height
    int Width = 540, Height = 960;  // the window, and the game's screen in pixels
    std::optional<double> Seconds;  // of game time; none: until the window is closed
    std::optional<std::string>
        Screenshot;                    // a PNG written when Seconds is reached (and the counter has landed)
    std::optional<UIList> OpenScreen;  // opened once the title is up
    std::optional<std::string> DumpState;  // "-" is standard output
    // Set when another instance holds the data directory: the window shows this and closes.
    std::string AlreadyRunning;
    // --record, --trace, --verify and the rest of the run's options (for a recording's header).
    run::CommandLine Options;
    // Frames, touches and pauses come from here instead of the clock and the mouse.
    run::Replay* ReplayRun = nullptr;
};

// The exit status: 0 on success, 1 when no window can be opened or a file cannot be written, 2
// when a screenshot cannot be drawn at all (no display and no surfaceless GL), 4 when another
// instance is running on the save, 5 when a replay does not end as its --verify dump says.
int RunWindow(WindowOptions options);

}  // namespace app
