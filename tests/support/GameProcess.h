#pragma once
// The game binary as a child process started without a shell: its arguments as given, standard
// output and error kept apart, a time limit after which it is killed, and signals sent to it.
// It inherits the test's environment, whose HOME and XDG_DATA_HOME are the test's scratch (see
// ScratchHome.h), so a run without --data-dir keeps its save there; `env` ("NAME=value") sets
// more or other variables for the child alone.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

class GameProcess {
  public:
    explicit GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        // Built before the fork: the child only calls what is safe there.
        std::vector<std::string> argText = {QUORVALE_BINARY};
        argText.insert(argText.end(), args.begin(), args.end());
        std::vector<std::string> envText = WithOverrides(env);
        std::vector<char*> argv = Pointers(argText), envp = Pointers(envText);
        char outName[] = "/tmp/quorvale-out-XXXXXX";
        char errName[] = "/tmp/quorvale-err-XXXXXX";
        const int out = mkstemp(outName), err = mkstemp(errName);
        _outPath = outName;
        _errPath = errName;
        _pid = fork();
        if (_pid == 0) {
            dup2(out, 1);
            dup2(err, 2);
            execve(QUORVALE_BINARY, argv.data(), envp.data());
            _exit(127);
        }
        close(out);
        close(err);
    }
    ~GameProcess() {
        if (_pid > 0 && !_done) {
            kill(_pid, SIGKILL);
            Wait(10);
        }
        unlink(_outPath.c_str());
        unlink(_errPath.c_str());
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    void Signal(int sig) const {
        if (_pid > 0 && !_done) kill(_pid, sig);
    }
    // Waits up to `seconds`; false when the process still runs (it is then killed).
    bool Wait(double seconds = 60) {
        if (_done) return true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            int raw = 0;
            const pid_t r = waitpid(_pid, &raw, WNOHANG);
            if (r == _pid) {
                _done = true;
                _signaled = WIFSIGNALED(raw);
                _status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
                return true;
            }
            if (std::chrono::steady_clock::now() >= until) {
                kill(_pid, SIGKILL);
                waitpid(_pid, &raw, 0);
                _done = true;
                _timedOut = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The exit status, -1 when it was ended by a signal or timed out.
    int Status() const { return _status; }
    bool Signaled() const { return _signaled; }
    bool TimedOut() const { return _timedOut; }
    std::string Out() const { return Slurp(_outPath); }
    std::string Err() const { return Slurp(_errPath); }

  private:
    static std::vector<std::string> WithOverrides(const std::vector<std::string>& env) {
        std::vector<std::string> out;
        auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& o : env) replaced = replaced || name(o) == name(entry);
            if (!replaced) out.push_back(entry);
        }
        out.insert(out.end(), env.begin(), env.end());
        return out;
    }
    static std::vector<char*> Pointers(std::vector<std::string>& texts) {
        std::vector<char*> out;
        for (std::string& t : texts) out.push_back(t.data());
        out.push_back(nullptr);
        return out;
    }
    static std::string Slurp(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    pid_t _pid = -1;
    std::string _outPath, _errPath;
    bool _done = false, _signaled = false, _timedOut = false;
    int _status = -1;
};

struct GameResult {
    int status = -1;
    bool timedOut = false;
    std::string out, err;
};

inline GameResult RunGameArgs(const std::vector<std::string>& args, double limitSeconds = 60,
                              const std::vector<std::string>& env = {}) {
    GameProcess p(args, env);
    GameResult r;
    r.timedOut = !p.Wait(limitSeconds);
    r.status = p.Status();
    r.out = p.Out();
    r.err = p.Err();
    return r;
}

}  // namespace testing_support
