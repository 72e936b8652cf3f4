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
        platform::OpenURL::opener = [this](const std::string& url) {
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
        platform::Debug::ClearCaptured();
        EXPECT_FALSE(platform::OpenURL::Open(url)) << url;
        EXPECT_TRUE(platform::Debug::Contains("refused", platform::LogLevel::Error)) << url;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(OpenURLTest, ABrowserThatCannotStartIsReported) {
    platform::OpenURL::opener = [](const std::string&) { return false; };
    EXPECT_FALSE(platform::OpenURL::Open("https://example.com"));
    EXPECT_TRUE(platform::Debug::Contains("could not be started", platform::LogLevel::Error));
}

}  // namespace
