#pragma once
// What the headless runner and the window program share: the session options taken from the
// command line, the switches that reach outside services, and the scripted pause and resume.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "run/CommandLine.h"
#include "run/Recording.h"
#include "run/ShopOnlySession.h"

namespace platform {
class Engine;
}

namespace run {

// Exit statuses besides 0 (success), 1 (cannot run) and 2 (bad command line).
constexpr int kExitNotSaved = 3;        // the run ended with progress that could not be saved
constexpr int kExitAlreadyRunning = 4;  // another instance holds the data directory
constexpr int kExitReplayDiffers = 5;   // --verify: the replay did not end with the dump

// Takes the data directory for this process (see DataDir::Lock): --data-dir, else the default
// one. False, with the message to show, when another instance is running on it; a directory that
// cannot be made or locked is logged and the run goes on (its store reports for itself and plays
// on in memory).
bool LockDataDir(const CommandLine& cl, std::string& message);

// After the quit save: false with the reason when the run's progress did not reach the disk.
bool ProgressKept(std::string& why);

// Tells the player of storage problems with the system message, once the title is up (the
// loading cover would hide it before), and again whenever a new problem is reported.
class StoreNotice {
  public:
    StoreNotice();
    ~StoreNotice();
    StoreNotice(const StoreNotice&) = delete;
    StoreNotice& operator=(const StoreNotice&) = delete;
    void Step();

  private:
    uint64_t _token = 0;
    bool _pending = false;
};

// The session keeps its save in --data-dir, else in the default data directory. False with a
// message (exit status 2) when a file named on the command line cannot be used.
bool MakeSessionOptions(const CommandLine& cl, run::SessionOptions& out, std::string& error);

// The text of the stage the run plays (--stage, else the built-in one) and a name for it.
bool ReadStage(const CommandLine& cl, std::string& text, std::string& name, std::string& error);

// The header of a recording of this run: the game, the stage and data it plays, and the options
// that change play. The save is added when the store is up (Recorder).
bool MakeRecordingHeader(const CommandLine& cl, const run::SessionOptions& opt, run::Recording& out,
                         std::string& error);

// --online, --offline and --notification-intent. False with a message (exit status 2) on a bad intent.
bool ApplyServiceSwitches(const CommandLine& cl, std::string& error);

// Writes the state dump as one line to target ("-": standard output). False, with a message on
// standard error, when the file cannot be written.
bool WriteStateDump(const nlohmann::json& dump, const std::string& target);

// Sends the application to the background at --pause-at and back at --resume-at, once each,
// as losing and regaining focus does in the window.
class PauseScript {
  public:
    explicit PauseScript(const CommandLine& cl) : _pauseAt(cl.pauseAt), _resumeAt(cl.resumeAt) {}
    void Step(platform::Engine& engine, double gameTime);
    // Hears each pause and resume as it is sent (a recorder).
    std::function<void(bool paused)> OnSend;

  private:
    std::optional<double> _pauseAt, _resumeAt;
    bool _paused = false;
};

}  // namespace run
