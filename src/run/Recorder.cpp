/*
 * Turns the live run into recording lines in the order a replay must read them. Attach hooks the
 * session and the input queue; touches gather in _captured until TakeTouches writes them, and
 * FrameDone counts equal steps into one pending run. That run is flushed before a touch or pause
 * line, since the position in the file decides which frame an event belongs to. The hooks hold
 * this object's address, so it must outlive their use.
 */
#include "run/Recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/Prefs.h"
#include "platform/Time.h"
#include "run/GameSession.h"

namespace run {

Recorder::~Recorder() {
    platform::Input::SetQueueObserver(nullptr);
    if (_file) std::fclose(_file);
}

bool Recorder::Open(const std::string& path, run::Recording header, std::string& error) {
    _path = path;
    _header = std::move(header);
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        error = "--record " + path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

void Recorder::Attach(GameSession& session) {
    session.OnStoreReady = [this]() {
        _header.Save = platform::Prefs::Snapshot();
        Write(_header.HeaderText());
    };
    session.OnOutsideInput = [this](float dt) { TakeTouches(dt); };
    platform::Input::SetQueueObserver([this](platform::TouchPhase phase, platform::Vector2 pos) {
        // A move to where the last event (anyone's) left the finger changes nothing: the window
        // sends one every frame while the button is held.
        const bool idle = phase == platform::TouchPhase::Moved && _anyQueued && pos.x == _lastQueued.x &&
                          pos.y == _lastQueued.y;
        if (_capturing && !idle) _captured.push_back({phase, pos});
        // Updated for uncaptured events too, so a move after a bot's touch elsewhere still counts.
        _lastQueued = pos;
        _anyQueued = true;
        return true;
    });
}

void Recorder::Write(const std::string& text) {
    // After one short write nothing more goes out; Close reports the failure.
    if (!_file || _failed) return;
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size()) _failed = true;
}

void Recorder::FlushFrames() {
    if (_runCount > 0) Write(run::Recording::FramesLine(_runCount, _runDt));
    _runCount = 0;
}

void Recorder::Pause(bool paused, float nextDt) {
    FlushFrames();
    // Stamped with the end of the coming frame: at 0.5 with a step of 0.016667 it writes 0.516667.
    Write(run::Recording::PauseLine(platform::Time::unscaledTimeAsDouble() + nextDt, paused));
}

void Recorder::TakeTouches(float dt) {
    // What the bot queues from here on is its own: a replay's bot queues it again.
    _capturing = false;
    if (_captured.empty()) return;
    FlushFrames();
    const double t = platform::Time::unscaledTimeAsDouble() + dt;
    const double h = _header.ScreenHeight;
    // Input has y up, the file y down: on a 1920 high screen, 420 becomes 1500.
    for (const Event& e : _captured) Write(run::Recording::TouchLine(t, e.phase, e.pos.x, h - e.pos.y));
    _captured.clear();
}

void Recorder::FrameDone(float dt) {
    // Compared exactly, because a replay needs the very same step.
    if (_runCount > 0 && dt != _runDt) FlushFrames();
    _runDt = dt;
    ++_runCount;
    _capturing = true;
}

bool Recorder::Close(std::string& error) {
    platform::Input::SetQueueObserver(nullptr);
    if (!_file) return true;
    FlushFrames();
    // fwrite may only have filled the buffer, so a full disk can first show at the flush.
    const bool ok = !_failed && std::fflush(_file) == 0 && !std::ferror(_file);
    std::fclose(_file);
    _file = nullptr;
    if (!ok) error = "--record " + _path + ": the recording could not be written in full";
    return ok;
}

}  // namespace run
