#pragma once
// Runs the game without a window: fixed frame time, no rendering, same seed and input give
// the same run. Exit status 3 when the run's progress could not be saved, 4 when another
// instance is running on the data directory, 5 when a --replay does not end as its --verify
// dump says; SIGTERM and SIGINT end the run through the quit save and the dump, with status 0.
#include "run/CommandLine.h"

namespace run {

class Replay;

class HeadlessRunner {
  public:
    // With a replay, cl is its effective command line (Replay::Effective) and the frames come
    // from the recording.
    explicit HeadlessRunner(const CommandLine& cl, Replay* replay = nullptr) : _cl(cl), _replay(replay) {}
    int Run();

  private:
    const CommandLine& _cl;
    Replay* _replay;
};

}  // namespace run
