/*
 * Checks which addresses may reach the system's browser and how a refusal or a failed start is
 * told. The fixture puts a recording function in the static opener, so the tests see what would be
 * opened without starting anything. Each test then calls Open and looks at up to three places: the
 * recorded list, the reason handed back and the captured log.
 */
#include "platform/OpenURL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

class OpenURLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Debug::SetCapture(true);
        platform::Debug::ClearCaptured();
        // The function holds this fixture's pointer in a static, so TearDown has to drop it before
        // the fixture is gone.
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
        // Cleared for each address, or the report of an earlier one would satisfy the check below.
        platform::Debug::ClearCaptured();
        std::string why;
        EXPECT_FALSE(platform::OpenURL::Open(url, &why)) << url;
        EXPECT_TRUE(platform::Debug::Contains("refused", platform::LogLevel::Error)) << url;
        EXPECT_FALSE(why.empty()) << url;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(OpenURLTest, ABrowserThatCannotStartIsReportedWithTheSystemsReason) {
    // Replaces the recording opener for this test; its reason must reach both the caller and the
    // log.
    platform::OpenURL::opener = [](const std::string&, std::string& why) {
        why = "xdg-open could not be started: No such file or directory";
        return false;
    };
    std::string why;
    EXPECT_FALSE(platform::OpenURL::Open("https://example.com", &why));
    EXPECT_EQ(why, "xdg-open could not be started: No such file or directory");
    EXPECT_TRUE(platform::Debug::Contains("No such file or directory", platform::LogLevel::Error));
}

}  // namespace
