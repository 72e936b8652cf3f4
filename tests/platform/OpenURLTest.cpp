/*
 * Checks which addresses Open accepts and how refusals and failures come back, through a reason
 * string and the captured log. The first fixture swaps the static opener hook for a lambda that
 * records addresses, so no browser starts. The second, derived from it, removes that hook and
 * points PATH at a temporary directory, where a small script can play xdg-open. Its tests then
 * poll for failures that show up after Open has returned true. Hook, log capture and PATH belong
 * to the whole process, so TearDown has to reset them.
 */
#include "platform/OpenURL.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/TempDir.h"

namespace {

class OpenURLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Debug::SetCapture(true);
        platform::Debug::ClearCaptured();
        // The lambda holds a pointer to this fixture, so TearDown must clear the hook before the
        // fixture is destroyed.
        platform::OpenURL::opener = [this](const std::string& url, std::string&) {
            opened.push_back(url);
            return true;
        };
    }
    void TearDown() override {
        platform::OpenURL::opener = nullptr;
        platform::Debug::SetCapture(false);
        platform::Debug::ClearCaptured();
    }
    std::vector<std::string> opened;
};

TEST_F(OpenURLTest, OpensWebAddressesAsGiven) {
    for (const char* url : {"https://quorvale.example.com/PrivacyPolicy.html", "http://a.example/x?y=1#z",
                            "HTTPS://EXAMPLE.COM"}) {
        EXPECT_TRUE(platform::OpenURL::Open(url)) << url;
    }
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1], "http://a.example/x?y=1#z");
}

TEST_F(OpenURLTest, RefusesAndReportsAnythingElse) {
    for (const char* url : {"", "javascript:alert(1)", "file:///etc/passwd", "--help", "ftp://example.com",
                            "https://", "https:///path", "https://exa mple.com", "https://example.com\n--x",
                            "https://example.com;rm -rf ~", "mailto:a@b.c", "example.com"}) {
        // Cleared in each round, so that the error found below belongs to this address and not to
        // an earlier one.
        platform::Debug::ClearCaptured();
        std::string why;
        EXPECT_FALSE(platform::OpenURL::Open(url, &why)) << url;
        EXPECT_TRUE(platform::Debug::Contains("refused", platform::LogLevel::Error)) << url;
        EXPECT_FALSE(why.empty()) << url;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(OpenURLTest, ABrowserThatCannotStartIsReportedWithTheSystemsReason) {
    platform::OpenURL::opener = [](const std::string&, std::string& why) {
        why = "xdg-open could not be started: No such file or directory";
        return false;
    };
    std::string why;
    EXPECT_FALSE(platform::OpenURL::Open("https://example.com", &why));
    EXPECT_EQ(why, "xdg-open could not be started: No such file or directory");
    EXPECT_TRUE(platform::Debug::Contains("No such file or directory", platform::LogLevel::Error));
}

// The real opener, with a stand-in xdg-open first on PATH (or none at all).
class XdgOpenTest : public OpenURLTest {
  protected:
    void SetUp() override {
        OpenURLTest::SetUp();
        platform::OpenURL::opener = nullptr;
        const char* path = std::getenv("PATH");
        _oldPath = path ? path : "";
        // Replaces PATH instead of extending it, so that an xdg-open installed on the machine is
        // not found. The script still runs, as it names /bin/sh by its full path.
        setenv("PATH", bin.Path().c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", _oldPath.c_str(), 1);
        OpenURLTest::TearDown();
    }
    void FakeXdgOpen(int exitStatus) {
        const std::string file = bin.File("xdg-open");
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before it is run.
        std::ofstream(file) << "#!/bin/sh\nexit " << exitStatus << "\n";
        chmod(file.c_str(), 0755);
    }
    // Waits (a child process, not a timing) until the opener has ended and been reaped.
    bool LateFailure(std::string& why) {
        for (int i = 0; i < 500; ++i) {
            if (platform::OpenURL::TakeLateFailure(why)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    TempDir bin;

  private:
    std::string _oldPath;
};

TEST_F(XdgOpenTest, NoXdgOpenAtAllFailsAtOnce) {
    std::string why;
    EXPECT_FALSE(platform::OpenURL::Open("https://example.com", &why));
    EXPECT_EQ(why, "xdg-open is not installed");
}

TEST_F(XdgOpenTest, AnXdgOpenThatFindsNoBrowserIsReportedWhenItEnds) {
    FakeXdgOpen(3);
    std::string why;
    // True only means that the script was started; its exit status 3 arrives later, through
    // TakeLateFailure.
    ASSERT_TRUE(platform::OpenURL::Open("https://example.com", &why)) << why;
    ASSERT_TRUE(LateFailure(why));
    EXPECT_NE(why.find("no program to open web pages"), std::string::npos) << why;
    EXPECT_FALSE(platform::OpenURL::TakeLateFailure(why)) << "reported once";
}

TEST_F(XdgOpenTest, AnXdgOpenThatSucceedsReportsNothing) {
    FakeXdgOpen(0);
    ASSERT_TRUE(platform::OpenURL::Open("https://example.com"));
    std::string why;
    for (int i = 0; i < 500 && platform::OpenURL::Running() > 0; ++i) {
        EXPECT_FALSE(platform::OpenURL::TakeLateFailure(why)) << why;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(platform::OpenURL::Running(), 0u);
}

}  // namespace
