#pragma once
// Runs the game binary as a child process and collects its exit status and output. The child
// inherits the test's scratch HOME and XDG_DATA_HOME (see ScratchHome.h), so a run without
// --data-dir keeps its save there.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Files.h"

namespace testing_support {

struct ProgramResult {
    int status = -1;
    std::string out;
};

// `args` is appended to the binary's path; tests pass only fixed, quoted arguments.
inline ProgramResult RunGame(const std::string& args) {
    ProgramResult r;
    std::string cmd = std::string("'") + QUORVALE_BINARY + "' " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

struct ProgramStreams {
    int status = -1;
    std::string out, err;
};

// As RunGame, with standard error kept apart from standard output. `env` (fixed text such as
// "env -u DISPLAY") goes in front of the binary.
inline ProgramStreams RunGameWithStreams(const std::string& args, const std::string& env = "") {
    ProgramStreams r;
    char errPath[] = "/tmp/quorvale-stderr-XXXXXX";
    const int fd = mkstemp(errPath);
    if (fd < 0) return r;
    close(fd);
    std::string cmd = env + " '" + QUORVALE_BINARY + "' " + args + " 2>'" + errPath + "'";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        int raw = pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    r.err = ReadFile(errPath);
    unlink(errPath);
    return r;
}

}  // namespace testing_support
