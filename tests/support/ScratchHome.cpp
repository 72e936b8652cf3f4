#include "support/ScratchHome.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace testing_support {
namespace {

std::string g_dataHome;

// One scratch home: made and put in the environment by Enter, the environment put back and the
// directory removed by Leave.
class Scratch {
  public:
    void Enter() {
        char templ[] = "/tmp/quorvale-home-XXXXXX";
        if (!mkdtemp(templ)) {
            // Without a scratch a test would reach the real home: stop instead.
            std::perror("quorvale tests: cannot make a scratch home");
            std::abort();
        }
        _root = templ;
        std::error_code ec;
        std::filesystem::create_directory(_root + "/home", ec);
        _home = Swap("HOME", _root + "/home");
        // Not made here: the program makes its data directory and the parents it lacks.
        _xdg = Swap("XDG_DATA_HOME", _root + "/data");
        _outer = g_dataHome;
        g_dataHome = _root + "/data";
    }

    void Leave() {
        Restore("HOME", _home);
        Restore("XDG_DATA_HOME", _xdg);
        g_dataHome = _outer;
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

  private:
    static std::optional<std::string> Swap(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
        setenv(name, value.c_str(), 1);
        return saved;
    }
    static void Restore(const char* name, const std::optional<std::string>& saved) {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }

    std::string _root, _outer;
    std::optional<std::string> _home, _xdg;
};

// A scratch for the whole run (suite set-ups and tear-downs run outside any test), and inside
// it one for each test.
class ScratchHomes final : public ::testing::EmptyTestEventListener {
  public:
    void OnTestProgramStart(const ::testing::UnitTest&) override { _program.Enter(); }
    void OnTestStart(const ::testing::TestInfo&) override { _test.Enter(); }
    void OnTestEnd(const ::testing::TestInfo&) override { _test.Leave(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { _program.Leave(); }

  private:
    Scratch _program, _test;
};

// Registered before main runs, so it is in place for every test of the binary.
[[maybe_unused]] const bool g_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchHomes);
    return true;
}();

}  // namespace

std::string ScratchDataHome() { return g_dataHome; }

}  // namespace testing_support
