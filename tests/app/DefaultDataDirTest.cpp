// The program without --data-dir keeps its save in the player's data directory: a relaunch goes
// on where the last run stopped, and a second instance is kept off it as with --data-dir.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/TempDir.h"
#include "support/GameProcess.h"
#include "support/ScratchHome.h"

namespace fs = std::filesystem;
using testing_support::GameProcess;
using testing_support::GameResult;
using testing_support::RunGameArgs;

namespace {

nlohmann::json ReadDump(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

// What has been paid into each facility, in the dump's order.
std::vector<std::pair<std::string, double>> Paid(const nlohmann::json& dump) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& o : dump["objects"])
        out.emplace_back(o["name"].get<std::string>(), o["paid"].get<double>());
    return out;
}

const std::vector<std::string> kCommon = {"--headless", "--online", "--clock", "2026-12-23T09:00:00"};

std::vector<std::string> With(std::vector<std::string> more) {
    std::vector<std::string> args = kCommon;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace

TEST(DefaultDataDirTest, ARelaunchKeepsTheCoinsAndPaymentsOfTheLastRun) {
    // The test's XDG_DATA_HOME does not exist yet: the program makes it and its own folder.
    const std::string dataDir = testing_support::ScratchDataHome() + "/quorvale";
    ASSERT_FALSE(fs::exists(testing_support::ScratchDataHome()));
    TempDir out;

    const GameResult first =
        RunGameArgs(With({"--autoplay", "--seconds", "60", "--dump-state", out.File("first.json")}));
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json played = ReadDump(out.File("first.json"));
    ASSERT_TRUE(played.is_object());
    ASSERT_GT(played["totalCoins"].get<double>(), 0) << "the bot earned something to keep";
    double paid = 0;
    for (const auto& [name, amount] : Paid(played)) paid += amount;
    ASSERT_GT(paid, 0) << "and paid into a facility";
    EXPECT_TRUE(fs::is_regular_file(dataDir + "/prefs.sqlite3"));
    EXPECT_TRUE(fs::is_regular_file(dataDir + "/analytics.jsonl")) << "beside the save, not elsewhere";

    // Read back at the title, before anything new is earned or spent.
    const GameResult second = RunGameArgs(With({"--seconds", "3", "--dump-state", out.File("second.json")}));
    ASSERT_EQ(second.status, 0) << second.err;
    const nlohmann::json kept = ReadDump(out.File("second.json"));
    ASSERT_TRUE(kept.is_object());
    EXPECT_EQ(kept["state"], "Title");
    EXPECT_EQ(kept["coins"], played["coins"]);
    EXPECT_EQ(kept["totalCoins"], played["totalCoins"]);
    EXPECT_EQ(Paid(kept), Paid(played));
}

TEST(DefaultDataDirTest, ASecondInstanceIsRefusedByTheLock) {
    const std::string dataDir = testing_support::ScratchDataHome() + "/quorvale";
    GameProcess first(With({"--autoplay", "--seconds", "100000"}));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(dataDir + "/prefs.sqlite3") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(dataDir + "/prefs.sqlite3")) << first.Err();

    const GameResult second = RunGameArgs(With({"--seconds", "3"}));
    EXPECT_EQ(second.status, 4) << second.err;
    EXPECT_NE(second.err.find("already running on this save (" + dataDir), std::string::npos) << second.err;

    first.Signal(SIGTERM);
    ASSERT_TRUE(first.Wait(60));
    EXPECT_EQ(first.Status(), 0) << first.Err();
}

// A data directory that cannot be made is reported, and the run plays on in memory.
TEST(DefaultDataDirTest, AnUnmakeableDirectoryIsReportedAndPlayGoesOn) {
    TempDir dir;
    std::ofstream(dir.File("file")) << "not a directory";
    const GameResult r = RunGameArgs(With({"--seconds", "3"}), 60, {"XDG_DATA_HOME=" + dir.File("file")});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.out.find("headless run of"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("could not be made: " + dir.File("file") + "/quorvale"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("progress was not saved"), std::string::npos) << r.err;
}
