#pragma once
// Runs the game without a window: fixed frame time, no rendering, same seed and input give
// the same run.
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
