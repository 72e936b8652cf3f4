#pragma once
// The program's command line. Every value is checked: a bad one is reported and the program
// exits with status 2 instead of guessing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
struct DateTime;
}

namespace run {

// "2026-12-23T09:00:00" (local wall clock, to the second); false for anything else.
bool ParseLocalIsoTime(const std::string& text, platform::DateTime& out);

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;

    std::optional<std::string> dataDir;
    // The device clock at start, local time ("2026-12-23T09:00:00"); it advances with the frames.
    std::optional<std::string> clock;
    std::optional<std::string> inputFile;  // scripted touches
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool autoplay = false;
    std::optional<std::string> dumpState;   // "-" is standard output
    std::optional<std::string> screenshot;  // PNG written by the window program
    int windowWidth = 540;
    int windowHeight = 960;
    std::optional<double> pauseAt, resumeAt;  // game seconds
    bool offline = false;
    bool online = false;  // the device is always reachable, whatever the host's network
    std::optional<std::string> notificationIntent;  // JSON
    std::optional<std::string> openScreen;          // a screen key's name, opened once the title is up
    std::optional<std::string> audioOut;            // a WAV file the headless run's sound is mixed into
    std::optional<std::string> stageFile;           // a stage layout instead of the built-in one
    std::optional<std::string> record;              // the run is recorded into this file
    std::optional<std::string> replay;              // a recording to play back
    std::optional<std::string> verify;              // the dump a replay must end with
    std::optional<std::string> trace;               // a JSON line of the state every traceEvery s
    double traceEvery = 10;
    bool traceEveryGiven = false;

    static constexpr int kMinWindowWidth = 90, kMinWindowHeight = 160;

    // Returns an error text of one line, empty on success.
    std::string Parse(const std::vector<std::string>& args);
    static std::string Usage();
    // The keys --open-screen accepts: those with a screen in this game, in key order.
    static std::vector<std::string> OpenableScreens();

  private:
    // Options that change what a run does: a replay takes them from its recording.
    std::vector<std::string> _playOptions;
    static std::string ScreenList();
    std::string ParseArgs(const std::vector<std::string>& args, std::optional<std::string>& given);
};

}  // namespace run
