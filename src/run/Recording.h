#pragma once
// A recorded run, as text: everything a replay needs to play it again frame for frame. A header
// says which game and data made it and how the run was started; the body lists each frame's
// time step and the touches and app pauses given before it. The touch lines are those of an
// --input script, so a script's lines can be pasted in and a recording read and edited by hand:
//
//   quorvale-recording 1
//   version 0.1.0
//   stage 3f9a0c41d2e8b7a6 Stages/Stage1      hash of the stage file, and its name
//   data 77c1e0b5a4d3f2e1                     hash of the master tables, tuning and ad setup
//   seed 7
//   clock 2026-12-23T09:00:00                 the device clock at start
//   screen 1080x1920                          the screen the touches are given on
//   network online                            online, offline or system (this machine's)
//   autoplay                                  optional: the bot played
//   ads overlay                               optional: the window's ad overlay (it takes
//                                             the touches on a full-screen ad) was up
//   ads closed-by-player                      optional: full-screen ads waited for their X
//   open-screen Settings                      optional
//   notification-intent {"type":"idle"}       optional
//   save ["int","User.Data.Coin",120]         the save the run started from, one value a line
//   frames 30 0.016666668                     30 frames of that step
//   0.516667 start 540 1500                   a touch (seconds phase x y, y down)
//   0.516667 pause                            the app went to the background (or "resume")
//   frame 0.016666668                         one frame: the lines above it go in before it
//
// A touch or pause line belongs to the frame line below it; its time is that frame's end time,
// written for the reader (to move a touch, move its line). Blank lines and '#' lines are skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EnumTable.h"
#include "platform/Input.h"
#include "platform/Prefs.h"

namespace run {

struct RecordingStep {
    enum class Kind { Frames, Touch, Pause, Resume };
    // The words after a pause line's time.
    static constexpr auto PauseWords = platform::EnumNames<Kind>({
        {Kind::Pause, "pause"},
        {Kind::Resume, "resume"},
    });
    Kind kind = Kind::Frames;
    int64_t count = 1;  // Frames
    float dt = 0;       // Frames
    double time = 0;    // Touch, Pause, Resume: as written
    platform::TouchPhase phase = platform::TouchPhase::Began;
    double x = 0, y = 0;  // Touch: screen pixels, y down from the top edge
    int line = 0;
};

struct Recording {
    static constexpr int kFormat = 1;
    static constexpr size_t MaxFileBytes = size_t{256} << 20;
    static constexpr int64_t kMaxFramesALine = 1000000000;

    std::string Version, StageHash, StageName, DataHash;
    uint64_t Seed = 1;
    std::string Clock;  // local time, 2026-12-23T09:00:00
    int ScreenWidth = 1080, ScreenHeight = 1920;
    std::string Network = "system";  // online, offline, system
    bool Autoplay = false;
    bool AdOverlay = false;
    bool PlayerClosesAds = false;
    std::optional<std::string> OpenScreen, NotificationIntent;
    platform::PrefsMap Save;
    std::vector<RecordingStep> Steps;

    // False with "line N: what is wrong" at the first line that does not parse.
    bool Parse(std::string_view text, std::string& error);
    // Reads the file (through a size cap) and parses it; the error names the file.
    bool Load(const std::string& path, std::string& error);

    // The header as text, ending in a newline.
    std::string HeaderText() const;
    static std::string FramesLine(int64_t count, float dt);
    // x and y in screen pixels, y down.
    static std::string TouchLine(double time, platform::TouchPhase phase, double x, double y);
    static std::string PauseLine(double time, bool paused);

    int64_t FrameCount() const;
};

// This build's version of the game.
std::string GameVersion();
// A short fingerprint of a text (64-bit FNV-1a, hexadecimal): tells two files apart, no more.
std::string HashText(std::string_view text);
// The fingerprint of the designer data besides the stage: the master tables, the tuning values
// and the ad network's setup. Empty with an error when one cannot be read.
bool DataHash(std::string& hash, std::string& error);

}  // namespace run
