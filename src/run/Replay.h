#pragma once
// --replay: a recording read and checked against this build and its data, the command line the
// recorded run had, and its frames handed out one at a time with their touches and pauses.
// --verify: the state at the end against the dump taken when it was recorded.
#include <string>

#include <nlohmann/json.hpp>

#include "run/CommandLine.h"
#include "run/Recording.h"

class GameSession;
namespace run {
struct SessionOptions;
}
namespace platform {
class Engine;
}

namespace run {

class Replay {
  public:
    // Reads the recording named by --replay. False with the message (exit status 2) when it does
    // not parse, or was made by another version of the game or with another stage or data.
    bool Load(const CommandLine& cl, std::string& error);
    const run::Recording& Recorded() const { return _rec; }
    // The command line of the recorded run, keeping what the replay asked for (the front end,
    // the dump, the trace, the stage file).
    CommandLine Effective(const CommandLine& cl) const;
    // The session starts from the recorded save, in memory, and the analytics events are dropped:
    // a replay writes nothing into a data directory.
    void Adjust(run::SessionOptions& opt) const;

    // Sends the pauses and queues the touches that go in before the next frame. False when the
    // recording has no more frames (the pauses after the last one have been sent).
    bool NextFrame(platform::Engine& engine, float& dt);

    // Compares a replay's dump with the dump file. False with the first field that differs, or
    // why the file cannot be used, in message.
    static bool Verify(const nlohmann::json& dump, const std::string& path, std::string& message);
    // The first difference between two dumps ("objects[3].paid: 120 recorded, 140 replayed"); "" when equal.
    static std::string FirstDifference(const nlohmann::json& recorded, const nlohmann::json& replayed);

  private:
    run::Recording _rec;
    size_t _step = 0;
    int64_t _left = 0;  // frames still to give of the current Frames step
};

}  // namespace run
