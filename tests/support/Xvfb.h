#pragma once
// A private virtual X display for tests that draw: Xvfb on a free display number, waited for
// until its socket is there, and stopped when the object goes. Tests skip when the Xvfb
// program is not installed. The server, and the game run under it, inherit the test's scratch
// HOME and XDG_DATA_HOME (see ScratchHome.h).
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

namespace testing_support {

class Xvfb {
  public:
    static std::string Binary() {
        for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
            if (access(p, X_OK) == 0) return p;
        return {};
    }

    // Starts the server and points DISPLAY at it. False (with a reason) when it did not come up.
    bool Start(std::string& why) {
        const std::string bin = Binary();
        if (bin.empty()) {
            why = "Xvfb is not installed";
            return false;
        }
        for (int tries = 0; tries < 40; ++tries) {
            const int n = 100 + static_cast<int>((getpid() + tries * 7) % 400);
            std::string lock = "/tmp/.X", display(1, ':');
            lock += std::to_string(n);
            lock += "-lock";
            display += std::to_string(n);
            if (Exists(lock) || Exists(Socket(n))) continue;
            char* argv[] = {const_cast<char*>(bin.c_str()),
                            const_cast<char*>(display.c_str()),
                            const_cast<char*>("-screen"),
                            const_cast<char*>("0"),
                            const_cast<char*>("1280x1024x24"),
                            const_cast<char*>("-nolisten"),
                            const_cast<char*>("tcp"),
                            const_cast<char*>("-noreset"),
                            nullptr};
            posix_spawn_file_actions_t fa;
            posix_spawn_file_actions_init(&fa);
            posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", 1, 0);
            posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", 1, 0);
            pid_t pid = 0;
            const int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv, environ);
            posix_spawn_file_actions_destroy(&fa);
            if (rc != 0) continue;
            for (int i = 0; i < 200; ++i) {
                if (Exists(Socket(n))) {
                    _pid = pid;
                    setenv("DISPLAY", display.c_str(), 1);
                    _display = display;
                    return true;
                }
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) break;  // lost a race for the number
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        why = "Xvfb did not start";
        return false;
    }

    const std::string& display() const { return _display; }

    ~Xvfb() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
            unsetenv("DISPLAY");
        }
    }

  private:
    static std::string Socket(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }
    static bool Exists(const std::string& p) {
        struct stat st;
        return stat(p.c_str(), &st) == 0;
    }
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace testing_support
