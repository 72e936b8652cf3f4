#pragma once
// The program's command line. Every value is checked: a bad one is reported and the program
// exits with status 2 instead of guessing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;

    // Returns an error text, empty on success.
    std::string Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace app
