#pragma once
// Every test runs with XDG_DATA_HOME and HOME pointed at a scratch directory of its own, made
// when the test starts and removed when it ends, so neither the test nor any program it starts
// (they inherit the environment) can touch the player's own save. See ScratchHome.cpp.
#include <string>

namespace testing_support {

// The current test's XDG_DATA_HOME: the program's default data directory is its "quorvale".
std::string ScratchDataHome();

}  // namespace testing_support
