/*
 * Appends state dumps to a file while a session runs: Open sets the first deadline, Step writes
 * once that deadline is reached, and Close reports whether the whole trace got through.
 */
#include "run/Tracer.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/Time.h"
#include "run/GameSession.h"
#include "run/StateDump.h"

namespace run {

Tracer::~Tracer() {
    if (_file) std::fclose(_file);
}

bool Tracer::Open(const std::string& path, double every, std::string& error) {
    _path = path;
    _every = _next = every;
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        error = "--trace " + path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

void Tracer::Step(const GameSession& session) {
    if (!_file) return;
    // The same tolerance as the run's own end, so a 300 s run writes its line at 300 s.
    const double now = platform::Time::timeAsDouble() + 1e-9;
    if (now < _next) return;
    const std::string line = run::StateDump::ToText(session.Dump()) + "\n";
    // A short write only sets the flag; the run goes on and Close reports it.
    if (std::fwrite(line.data(), 1, line.size(), _file) != line.size()) _failed = true;
    // Skips missed periods: with a period of 10 and now at 37.2, floor gives 3 and the next line
    // is due at 40.
    _next = (std::floor(now / _every) + 1) * _every;
}

bool Tracer::Close(std::string& error) {
    if (!_file) return true;
    const bool ok = !_failed && std::fflush(_file) == 0 && !std::ferror(_file);
    std::fclose(_file);
    _file = nullptr;
    if (!ok) error = "--trace " + _path + ": the trace could not be written in full";
    return ok;
}

}  // namespace run
