/*
 * Checks typed lookups in JSON files under a Config folder, each made with a file name, a key and
 * a default. The fixture points the assets root at a temporary directory, and the tests write
 * their files there before reading. BuildConfig and the captured log are reached through static
 * calls, so their state is reset around each test. The last test leaves the temporary root to read
 * the real Network file.
 */
#include "platform/BuildConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/TempDir.h"

using platform::BuildConfig;
using platform::Debug;
using platform::LogLevel;

class BuildConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder has to exist before Write runs, since an ofstream creates a file but no
        // directories.
        std::filesystem::create_directories(dir.File("Config"));
        platform::Resources::SetAssetsRoot(dir.Path());
        BuildConfig::ClearOverrides();
        Debug::SetCapture(true);
        Debug::ClearCaptured();
    }
    void TearDown() override {
        // Runs while dir still exists, because members are destroyed only after TearDown; the root
        // never points at a directory that is gone.
        platform::Resources::ClearAssetsRoot();
        BuildConfig::ClearOverrides();
        Debug::ClearCaptured();
        Debug::SetCapture(false);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the next lookup. Writing the same name again replaces the old content.
        std::ofstream(dir.File("Config/" + name + ".json")) << text;
    }
    TempDir dir;
};

TEST_F(BuildConfigTest, ReadsTypedValuesAndNestedKeysFromTheFile) {
    Write("Svc", R"({"Url": "https://t.example", "TimeOut": 2.5, "Count": 7, "Whole": 5.0,
                     "On": true, "Big": 5000000000, "Ads": {"Fill": {"Rate": 0.25}}})");
    EXPECT_EQ(BuildConfig::GetString("Svc", "Url", ""), "https://t.example");
    EXPECT_FLOAT_EQ(BuildConfig::GetFloat("Svc", "TimeOut", 0), 2.5f);
    EXPECT_FLOAT_EQ(BuildConfig::GetFloat("Svc", "Count", 0), 7.f);
    EXPECT_EQ(BuildConfig::GetInt("Svc", "Count", 0), 7);
    // A number written as 5.0 counts as an integer because it has no fraction; 2.5 in the next
    // test does not.
    EXPECT_EQ(BuildConfig::GetInt("Svc", "Whole", 0), 5);
    EXPECT_EQ(BuildConfig::GetInt64("Svc", "Big", 0), 5000000000LL);
    EXPECT_TRUE(BuildConfig::GetBool("Svc", "On", false));
    EXPECT_DOUBLE_EQ(BuildConfig::GetDouble("Svc", "Ads.Fill.Rate", 0), 0.25);
    // Dots step into nested objects, and Has accepts a key that leads to an object as well as one
    // that leads to a plain value.
    EXPECT_TRUE(BuildConfig::Has("Svc", "Ads.Fill"));
    EXPECT_FALSE(BuildConfig::Has("Svc", "Ads.None"));
    // Missing keys and files are ordinary: the default, and nothing logged.
    EXPECT_EQ(BuildConfig::GetInt("Svc", "None", 3), 3);
    EXPECT_EQ(BuildConfig::GetString("Absent", "Url", "dflt"), "dflt");
    EXPECT_FALSE(Debug::Contains("", LogLevel::Warning));
}

TEST_F(BuildConfigTest, AValueThatDoesNotFitNamesFileAndKeyOnceAndGivesTheDefault) {
    // Nothing is converted, rounded or cut to fit: 1 is no string, 2.5 no int, and 5000000000
    // exceeds the int limit of 2147483647.
    Write("Svc", R"({"S": 1, "F": "x", "I": 2.5, "Big": 5000000000, "B": "yes", "Deep": {"K": []}})");
    EXPECT_EQ(BuildConfig::GetString("Svc", "S", "d"), "d");
    EXPECT_FLOAT_EQ(BuildConfig::GetFloat("Svc", "F", 1.5f), 1.5f);
    EXPECT_EQ(BuildConfig::GetInt("Svc", "I", 4), 4);
    EXPECT_EQ(BuildConfig::GetInt("Svc", "Big", 4), 4);
    EXPECT_FALSE(BuildConfig::GetBool("Svc", "B", false));
    EXPECT_EQ(BuildConfig::GetInt("Svc", "Deep.K", 9), 9);
    const std::string file = BuildConfig::FilePath("Svc");
    for (const char* key : {"\"S\"", "\"F\"", "\"I\"", "\"Big\"", "\"B\"", "\"Deep.K\""})
        EXPECT_TRUE(Debug::Contains(file + ": " + key, LogLevel::Error)) << key;
    const size_t lines = Debug::Captured().size();
    EXPECT_EQ(BuildConfig::GetInt("Svc", "I", 4), 4);
    EXPECT_EQ(Debug::Captured().size(), lines);
}

TEST_F(BuildConfigTest, ABrokenFileIsReportedAndEveryKeyGivesItsDefault) {
    // The second text is valid JSON, but its top level is an array and so has no keys to look up.
    for (const char* text : {"{ not json", "[1, 2]"}) {
        // Without this the second round could be answered from the first text, as parsed files are
        // kept.
        BuildConfig::ClearCache();
        Debug::ClearCaptured();
        Write("Broken", text);
        std::string error;
        EXPECT_FALSE(BuildConfig::Check("Broken", &error));
        EXPECT_NE(error.find(BuildConfig::FilePath("Broken")), std::string::npos) << error;
        EXPECT_EQ(BuildConfig::GetInt("Broken", "K", 8), 8);
        EXPECT_TRUE(Debug::Contains(BuildConfig::FilePath("Broken"), LogLevel::Error)) << text;
    }
    EXPECT_FALSE(BuildConfig::Check("../etc"));
}

TEST_F(BuildConfigTest, IsCachedUntilClearedAndOverridesReplaceTheFile) {
    Write("Svc", R"({"K": 1})");
    EXPECT_EQ(BuildConfig::GetInt("Svc", "K", 0), 1);
    Write("Svc", R"({"K": 2})");
    EXPECT_EQ(BuildConfig::GetInt("Svc", "K", 0), 1);
    BuildConfig::ClearCache();
    EXPECT_EQ(BuildConfig::GetInt("Svc", "K", 0), 2);
    // An override takes effect without clearing the cache, and hides the file only until
    // ClearOverrides, when 2 is read again.
    BuildConfig::Override("Svc", R"({"K": 3})");
    EXPECT_EQ(BuildConfig::GetInt("Svc", "K", 0), 3);
    BuildConfig::ClearOverrides();
    EXPECT_EQ(BuildConfig::GetInt("Svc", "K", 0), 2);
}

TEST_F(BuildConfigTest, TheShippedNetworkAsksForNoTimeStampByDefault) {
    platform::Resources::ClearAssetsRoot();
    BuildConfig::ClearCache();
    EXPECT_TRUE(BuildConfig::Check("Network"));
    EXPECT_EQ(BuildConfig::GetString("Network", "TimeStampBaseUrl", "x"), "");
    // The default passed here is 0, so a file without this key would fail the check instead of
    // passing by fallback.
    EXPECT_FLOAT_EQ(BuildConfig::GetFloat("Network", "TimeStampTimeOutSeconds", 0), 5.f);
}
