/*
 * Runs the analytics manager against a real events file in a temporary data directory and reads
 * the file back as JSON lines. The fixture redirects the data directory in its constructor, so the
 * manager has to be started afterwards, inside each test. Events enter either directly through the
 * manager or through YarrowLog, and the last test shows where each kind waits when the file cannot
 * be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/TempDir.h"
#include "telemetry/TelemetryWorld.h"

namespace {

class AnalyticsFileTest : public TelemetryWorld {
  protected:
    // As a member, `dir` is constructed before this body runs and destroyed after the destructor's
    // body, so the override never outlives the directory it names.
    AnalyticsFileTest() { platform::DataDir::SetOverride(dir.Path() + "/data"); }
    ~AnalyticsFileTest() override { platform::DataDir::ClearOverride(); }

    // The default service: the events file in the data directory.
    AnalyticsManager* StartFileAnalytics() { return Make("analytics")->AddComponent<AnalyticsManager>(); }

    // Reads the file afresh on each call. A missing file gives an empty vector, so the size checks
    // fail before any index is used.
    std::vector<std::string> Lines() const {
        std::ifstream in(dir.Path() + "/data/analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TempDir dir;
};

TEST_F(AnalyticsFileTest, EachEventIsOneJsonLineWithItsParametersInOrderAndKindsKept) {
    AnalyticsManager* analytics = StartFileAnalytics();
    ASSERT_TRUE(analytics->Initialized());
    // The line break inside "route" must be escaped: written raw, it would split this event and
    // the size check below would find more than two lines.
    analytics->SendLogEvents(
        "Event_AppQuit",
        {LogParam("tap_count", int64_t{7}), LogParam("PlayTime", 25.0), LogParam("big", 1e20),
         LogParam("half", 0.5), LogParam("route", "say \"hi\"\n\xE2\x82\xAC"), LogParam("bad", "\xFF")});
    analytics->SendLogEvent("test");

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Parsing with exceptions off gives a discarded value for bad JSON, so the failure message can
    // print the line.
    const nlohmann::json e = nlohmann::json::parse(lines[0], nullptr, false);
    ASSERT_FALSE(e.is_discarded()) << lines[0];
    EXPECT_EQ(e["name"], "Event_AppQuit");
    const auto& p = e["params"];
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0], nlohmann::json::parse(R"(["tap_count", 7])"));
    EXPECT_TRUE(p[0][1].is_number_integer());
    EXPECT_EQ(p[1][0], "PlayTime");
    EXPECT_TRUE(p[1][1].is_number_float());  // 25.0 stays a double, not the integer 25
    EXPECT_EQ(p[1][1].get<double>(), 25.0);
    // 1e20 is a whole number but lies beyond the int64 range (about 9.2e18), so it cannot pass
    // through an integer.
    EXPECT_TRUE(p[2][1].is_number_float());
    EXPECT_EQ(p[2][1].get<double>(), 1e20);
    EXPECT_EQ(p[3][1].get<double>(), 0.5);
    EXPECT_EQ(p[4][1], "say \"hi\"\n\xE2\x82\xAC");
    EXPECT_TRUE(p[5][1].is_string());  // bad UTF-8 is replaced, never fatal
    EXPECT_EQ(nlohmann::json::parse(lines[1]), nlohmann::json::parse(R"({"name": "test", "params": []})"));
}

TEST_F(AnalyticsFileTest, YarrowEventsReachTheFileAndLaterLaunchesAppend) {
    StartFileAnalytics();
    YarrowLog::Send(LogKey::Event_GameLoading_050);
    Relaunch();
    // Opens the same path a second time. If this truncated the file, only the HomeDisplay line
    // would be left.
    StartFileAnalytics();
    YarrowLog::Send(LogKey::Event_0030_HomeDisplay);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["name"], "Event_0020_GameLoading");
    EXPECT_EQ(first["params"].back(), nlohmann::json::parse(R"(["Progress", 50])"));
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "Event_0030_HomeDisplay");
}

TEST_F(AnalyticsFileTest, AnEventsFileThatCannotBeOpenedKeepsEventsInMemoryAndIsReportedOnce) {
    // A directory where the file should be: no process, root included, can append to it.
    std::filesystem::create_directories(dir.Path() + "/data/analytics.jsonl");
    AnalyticsManager* analytics = StartFileAnalytics();
    YarrowLog::Send(LogKey::Event_0010_Splash);
    YarrowLog::Send(LogKey::Event_0030_HomeDisplay);
    analytics->SendLogEvent("app_launch_start_loading");
    StepFrames(2);
    EXPECT_FALSE(analytics->Initialized());
    // YarrowLog holds its own two events and the manager holds the one sent to it directly, so
    // nothing is lost or counted twice.
    EXPECT_EQ(YarrowLog::WaitingCount(), 2u);
    EXPECT_EQ(analytics->WaitingCount(), 1u);
    int errors = 0;
    for (const auto& line : platform::Debug::Captured()) {
        if (line.level != platform::LogLevel::Error) continue;
        ++errors;
        // `rfind` with position 0 matches only at the start of the text, so this is a prefix
        // check.
        EXPECT_EQ(line.text.rfind("Could not resolve all Firebase dependencies: ", 0), 0u) << line.text;
        EXPECT_NE(line.text.find("analytics.jsonl"), std::string::npos) << line.text;
    }
    EXPECT_EQ(errors, 1);
}

}  // namespace
