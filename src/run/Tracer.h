#pragma once
// --trace: the state dump (the very object --dump-state writes) as one JSON line each time the
// game clock passes a multiple of the period, for tools that plot a run over time.
#include <cstdio>
#include <string>

class GameSession;

namespace run {

class Tracer {
  public:
    Tracer() = default;
    ~Tracer();
    Tracer(const Tracer&) = delete;
    Tracer& operator=(const Tracer&) = delete;

    bool Open(const std::string& path, double every, std::string& error);
    // After each frame: a line when a period's end has been reached (one, however far the frame went).
    void Step(const GameSession& session);
    bool Close(std::string& error);

  private:
    std::FILE* _file = nullptr;
    std::string _path;
    double _every = 10, _next = 10;
    bool _failed = false;
};

}  // namespace run
