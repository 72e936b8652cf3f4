#pragma once
// Runs the game without a window: fixed frame time, no rendering, same seed and input give
// the same run. Exit status 3 when the run's progress could not be saved, 4 when another
// instance is running on the data directory; SIGTERM and SIGINT end the run through the quit
// save and the dump, with status 0.
#include "app/CommandLine.h"

namespace app {

class HeadlessRunner {
  public:
    explicit HeadlessRunner(const CommandLine& cl) : _cl(cl) {}
    int Run();

  private:
    const CommandLine& _cl;
};

}  // namespace app
