#pragma once
// Writes a run as a recording (see run::Recording) while it plays: the header once the save
// the run starts from is known, then each frame's step with the touches from the window or a
// script and the app pauses that went in before it. It only watches: the run is the same with
// or without it.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "run/Recording.h"

class GameSession;

namespace run {

class Recorder {
  public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Creates the file. header holds everything but the save, which is read when the store is up.
    bool Open(const std::string& path, run::Recording header, std::string& error);
    // Hooks into the session and the input queue; call before session.Start.
    void Attach(GameSession& session);
    // The app is sent to the background (true) or back, before the next frame.
    void Pause(bool paused, float nextDt);
    // After each frame.
    void FrameDone(float dt);
    // Writes what is still held and closes the file. False with a message when it could not be written.
    bool Close(std::string& error);

  private:
    struct Event {
        platform::TouchPhase phase;
        platform::Vector2 pos;
    };
    void Write(const std::string& text);
    void FlushFrames();
    void TakeTouches(float dt);

    std::FILE* _file = nullptr;
    std::string _path;
    run::Recording _header;
    std::vector<Event> _captured;
    bool _capturing = true;
    platform::Vector2 _lastQueued;
    bool _anyQueued = false;
    bool _failed = false;
    int64_t _runCount = 0;
    float _runDt = 0;
};

}  // namespace run
