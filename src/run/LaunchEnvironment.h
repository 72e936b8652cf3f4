#pragma once
// What a fresh process of the game starts from, shared by every way of running it: the seed, the
// screen, the device clock (a fake one stepped with the frames when a start time is given), the
// key-value store in the data directory (in memory without one) and no record loaded yet.
// Destroying it puts the process-wide services back.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/Prefs.h"

namespace run {

struct LaunchOptions {
    // Where the store lives; empty keeps everything in memory (nothing survives the session).
    std::string DataDir;
    uint64_t Seed = 1;
    // The device's local wall clock at start, in seconds (DateTime::ToSeconds); none: the system clock.
    std::optional<int64_t> ClockStart;
    int ScreenWidth = 1080, ScreenHeight = 1920;
    // With no DataDir: the in-memory store starts holding these (a replay's recorded save).
    std::optional<platform::PrefsMap> StartSave;
};

class LaunchEnvironment {
  public:
    LaunchEnvironment() = default;
    ~LaunchEnvironment();
    LaunchEnvironment(const LaunchEnvironment&) = delete;
    LaunchEnvironment& operator=(const LaunchEnvironment&) = delete;

    // Installs everything; call once, before the game reads a record.
    void Begin(const LaunchOptions& options);
    // Forgets every record in memory and everything pending, as a new process starts.
    static void ForgetRecords();
    // Moves the fake device clock on with the game's unscaled time (a second at a time).
    void FollowFrames();
    // Flushes the records the game keeps in memory into the store: the facility document, the
    // coins and the user records, in one last write.
    static void SaveAll();

  private:
    std::unique_ptr<platform::FakeClock> _clock;
    int64_t _clockStart = 0;
    bool _begun = false, _dataDir = false;
};

}  // namespace run
