// Recorded runs replay to the very state they ended in, headless or from the window; a replay
// that ends elsewhere says where; a recording that cannot be replayed is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/TempDir.h"
#include "support/Files.h"
#include "support/RunProgram.h"
#include "support/ScratchHome.h"
#include "support/Xvfb.h"

using testing_support::ReadFile;
using testing_support::RunGameWithStreams;
using testing_support::WriteFile;

namespace {

const std::filesystem::path kRoot = std::filesystem::path(QUORVALE_SOURCE_DIR);

// Starts the play at 3 s (the title is up by then), walks (holding still at 9.5 s), lifts, and
// walks again.
const char* kTouches =
    "3 start 540 1200\n3.1 end 540 1200\n4 start 540 1200\n4.2 move 540 1000\n9 move 700 1000\n"
    "9.5 move 700 1000\n14 end 700 1000\n15 start 540 1200\n15.5 move 400 1300\n19 end 400 1300\n";

// Single quotes keep a path with spaces as one argument of the command string, so the path itself
// must not contain a single quote.
std::string Q(const std::string& path) { return "'" + path + "'"; }


}  // namespace

// Runs the same play three ways (recorded and traced, plain, then replayed from the recording) and
// requires the three dumps to be equal as text. It then plays on from the save left in `a` and
// verifies a replay of that run too.
TEST(ReplayTest, ARecordedRunReplaysToItsDumpAndRecordingOrTracingChangesNothing) {
    TempDir dir;
    WriteFile(dir.File("touches.txt"), kTouches);
    // Seed, clock, touches and the pause are shared, so the first two runs differ only in their
    // data directory and in what they write out.
    const std::string run = " --headless --online --seed 5 --seconds 20 --clock 2026-12-23T09:00:00 --pause-at 11 "
                            "--resume-at 12.5 --input " +
                            Q(dir.File("touches.txt"));
    auto recorded = RunGameWithStreams("--data-dir " + Q(dir.File("a")) + run + " --record " +
                                       Q(dir.File("run.rec")) + " --trace " + Q(dir.File("trace.jsonl")) +
                                       " --trace-every 5 --dump-state " + Q(dir.File("recorded.json")));
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    // Needs a directory of its own: the recorded run has left its save in `a`, and starting from
    // that would lead to another end state.
    auto plain = RunGameWithStreams("--data-dir " + Q(dir.File("b")) + run + " --dump-state " + Q(dir.File("plain.json")));
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string dump = ReadFile(dir.File("recorded.json"));
    EXPECT_EQ(dump, ReadFile(dir.File("plain.json"))) << "recording and tracing only watch";
    const nlohmann::json end = nlohmann::json::parse(dump, nullptr, false);
    ASSERT_EQ(end["state"], "Play") << "the touches started the play, so the replay has something to get right";

    const std::string rec = ReadFile(dir.File("run.rec"));
    EXPECT_NE(rec.find("\n3 start 540 1200\n"), std::string::npos) << rec.substr(0, 600);
    EXPECT_NE(rec.find(" pause\n"), std::string::npos);
    // The touches reach this position at 9 s and repeat it at 9.5 s. Equal first and last matches
    // mean the text occurs at most once, so the repeat was not recorded.
    EXPECT_EQ(rec.find(" move 700 1000\n"), rec.rfind(" move 700 1000\n")) << "a move that goes nowhere is left out";

    // No seed, clock or touches are passed, so the recording has to supply them. Status 0 is the
    // program's own verdict; comparing the dumps as text checks it independently.
    auto replayed = RunGameWithStreams("--headless --replay " + Q(dir.File("run.rec")) + " --verify " +
                                       Q(dir.File("recorded.json")) + " --dump-state " + Q(dir.File("replayed.json")));
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(ReadFile(dir.File("replayed.json")), dump);

    // The trace: the dump's own fields every five seconds of game time, the last one at the end.
    std::istringstream trace(ReadFile(dir.File("trace.jsonl")));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    // 20 seconds with a line every 5 give times 5, 10, 15 and 20. The tolerance of 0.02 s is a
    // little more than one frame at 60 frames a second.
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line that fails to parse becomes a discarded value instead of throwing, so this stops
        // the test before such a line is indexed.
        ASSERT_TRUE(lines[i].is_object());
        EXPECT_NEAR(lines[i]["time"].get<double>(), 5.0 * static_cast<double>(i + 1), 0.02);
        // Checked in one direction: a trace line must have each top-level key of the dump but may
        // carry more.
        for (const auto& [key, value] : end.items()) EXPECT_TRUE(lines[i].contains(key)) << key;
    }
    for (const char* key : {"coins", "totalCoins", "served", "objects", "clerks", "avatar", "frame"})
        EXPECT_EQ(lines.back()[key], end[key]) << key;

    // Played again on the save the first run left: the recording carries that save.
    auto again = RunGameWithStreams("--data-dir " + Q(dir.File("a")) + run + " --record " + Q(dir.File("again.rec")) +
                                    " --dump-state " + Q(dir.File("again.json")));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(ReadFile(dir.File("again.rec")).find("\nsave [\"text\",\"SaveDataJson\","), std::string::npos);
    auto replayAgain = RunGameWithStreams("--headless --replay " + Q(dir.File("again.rec")) + " --verify " +
                                          Q(dir.File("again.json")));
    EXPECT_EQ(replayAgain.status, 0) << replayAgain.err;
}

// Each edit changes one piece of the recording's text and replays it against the untouched dump.
// The program must exit with 5 and name the first difference, once inside the avatar's position
// and once in the frame count.
TEST(ReplayTest, VerifyNamesTheFirstFieldThatAnEditChanges) {
    TempDir dir;
    WriteFile(dir.File("touches.txt"), kTouches);
    auto r = RunGameWithStreams("--headless --online --seed 5 --seconds 20 --data-dir " + Q(dir.File("d")) +
                                " --input " + Q(dir.File("touches.txt")) + " --record " + Q(dir.File("run.rec")) +
                                " --dump-state " + Q(dir.File("run.json")));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string rec = ReadFile(dir.File("run.rec"));
    struct Edit {
        const char* from;
        const char* to;
        const char* field;  // where the replay first differs
    };
    // One frame fewer at the end.
    const size_t last = rec.rfind("\nframes ");
    ASSERT_NE(last, std::string::npos);
    // Takes the frames line with the newlines on both sides. The count starts at offset 8, just
    // past the newline, the word and its space, and std::stol stops at the next space. More text
    // must follow the count, because substr throws when that second space is missing. A count of
    // 1200 becomes 1199 and the rest of the line is kept.
    const std::string lastLine = rec.substr(last, rec.find('\n', last + 1) - last + 1);
    const long count = std::stol(lastLine.substr(8));
    const std::string shorter = "\nframes " + std::to_string(count - 1) + lastLine.substr(lastLine.find(' ', 8));
    // The first edit drags to x 900 instead of 540, so the avatar's first coordinate diverges. The
    // second relies on 20 seconds making 1200 frames, so changing --seconds above means changing
    // this text. The pointers stay valid because lastLine and shorter outlive the loop.
    for (const Edit& e : {Edit{"\n4.2 move 540 1000\n", "\n4.2 move 900 1000\n", "avatar.pos[0]"},
                          Edit{lastLine.c_str(), shorter.c_str(), "frame: 1200 recorded, 1199 replayed"}}) {
        const size_t at = rec.find(e.from);
        ASSERT_NE(at, std::string::npos) << e.from << "\n" << rec.substr(0, 800);
        std::string edited = rec;
        edited.replace(at, std::string(e.from).size(), e.to);
        WriteFile(dir.File("edited.rec"), edited);
        auto v = RunGameWithStreams("--headless --replay " + Q(dir.File("edited.rec")) + " --verify " +
                                    Q(dir.File("run.json")));
        EXPECT_EQ(v.status, 5) << e.to << v.err;
        EXPECT_NE(v.err.find("the replay differs from " + dir.File("run.json") + " at " + e.field), std::string::npos)
            << e.to << "\n" << v.err;
    }
}

// Makes one good recording, then replays damaged copies of it or passes options that do not fit. A
// refusal is status 2 with the reason on the error stream.
TEST(ReplayTest, RefusesWhatItCannotReplayAndSaysWhy) {
    TempDir dir;
    auto r = RunGameWithStreams("--headless --online --seconds 1 --data-dir " + Q(dir.File("d")) + " --record " +
                                Q(dir.File("run.rec")));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string rec = ReadFile(dir.File("run.rec"));
    int edits = 0;
    // Replaces the first match in a fresh copy of the recording and returns the quoted path of a
    // new file: bad1.rec, bad2.rec and so on. Text that is not found leaves the copy unchanged.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = rec;
        const size_t at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
        const std::string path = dir.File("bad" + std::to_string(++edits) + ".rec");
        WriteFile(path, text);
        return Q(path);
    };
    // Another stage: the built-in one with one price changed.
    std::string stage = ReadFile((kRoot / "assets/Stages/Stage1.json").string());
    // The match holds iterators into `stage`, so the string must stay unchanged until position and
    // length have been read. Group 1 is the digits alone: a cost of 250 becomes 1 and the key is
    // kept.
    const std::smatch cost = [&] {
        std::smatch m;
        std::regex_search(stage, m, std::regex("\"Cost\"\\s*:\\s*([0-9]+)"));
        return m;
    }();
    ASSERT_FALSE(cost.empty());
    stage.replace(static_cast<size_t>(cost.position(1)), static_cast<size_t>(cost.length(1)), "1");
    WriteFile(dir.File("cheap.json"), stage);

    struct Case {
        std::string args;
        std::string says;
    };
    for (const Case& c : {
             // Braced initializers are evaluated left to right, so this call makes bad1.rec. A
             // case using `edited` placed ahead of it would shift the number.
             Case{"--replay " + edited("\nframes", "\nframes x"), "bad1.rec: line "},
             Case{"--replay " + edited("\nframes", "\n0.5 tap 1 1\nframes"), "phase 'tap'"},
             Case{"--replay " + edited("\nversion ", "\nversion 0.0.1-"), "recorded by version 0.0.1-"},
             Case{"--replay " + edited("\ndata ", "\ndata 0"), "recorded with other master data"},
             Case{"--replay " + Q(dir.File("run.rec")) + " --stage " + Q(dir.File("cheap.json")),
                  "recorded on another stage"},
             Case{"--replay " + Q(dir.File("missing.rec")), "missing.rec: cannot be read"},
             Case{"--replay " + Q(dir.File("run.rec")) + " --seed 3", "leave out --seed"},
             Case{"--verify " + Q(dir.File("run.json")), "--verify needs --replay"},
             Case{"--replay " + Q(dir.File("run.rec")) + " --verify " + Q(dir.File("run.rec")), "is not a state dump"},
         }) {
        auto v = RunGameWithStreams("--headless " + c.args);
        // A dump that cannot be read is the verdict's problem, not the recording's.
        EXPECT_EQ(v.status, c.says == "is not a state dump" ? 5 : 2) << c.args << "\n" << v.err;
        EXPECT_NE(v.err.find(c.says), std::string::npos) << c.args << "\n" << v.err;
    }
    // The line number is the bad line's.
    auto v = RunGameWithStreams("--headless --replay " + edited("\nseed ", "\nseed x"));
    const size_t line = static_cast<size_t>(std::count(rec.begin(), rec.begin() + static_cast<long>(rec.find("\nseed ")), '\n')) + 2;
    EXPECT_NE(v.err.find(".rec: line " + std::to_string(line) + ": seed 'x"), std::string::npos) << v.err;
}

TEST(ReplayTest, AWindowRecordingReplaysHeadlessToTheSameDump) {
    if (testing_support::Xvfb::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    testing_support::Xvfb display;
    std::string why;
    ASSERT_TRUE(display.Start(why)) << why;
    TempDir dir;
    // The window's frames follow the real clock, so no two runs match: only the replay can.
    WriteFile(dir.File("touches.txt"),
          "3 start 270 600\n3.1 end 270 600\n4 start 270 600\n4.2 move 270 500\n9 move 350 500\n12 end 350 500\n");
    auto r = RunGameWithStreams("--online --seed 8 --seconds 14 --window-size 270x480 --data-dir " + Q(dir.File("d")) +
                                " --input " + Q(dir.File("touches.txt")) + " --record " + Q(dir.File("w.rec")) +
                                " --dump-state " + Q(dir.File("w.json")));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string rec = ReadFile(dir.File("w.rec"));
    // The headless replay has no window to take these from, so the recording must state them.
    EXPECT_NE(rec.find("\nscreen 270x480\n"), std::string::npos);
    EXPECT_NE(rec.find("\nads overlay\n"), std::string::npos);
    auto v = RunGameWithStreams("--headless --replay " + Q(dir.File("w.rec")) + " --verify " + Q(dir.File("w.json")));
    EXPECT_EQ(v.status, 0) << v.err;
    // Two runs that never left the title could agree as well; this shows that the touches started
    // the play.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.File("w.json")), nullptr, false)["state"], "Play");
}

TEST(ReplayTest, TheCommittedRecordingsEndAsTheirDumps) {
    int replays = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kRoot / "tests/replays")) {
        if (entry.path().extension() != ".rec") continue;
        ++replays;
        // A recording is paired with the dump of the same name, as a.rec with a.json.
        std::filesystem::path dump = entry.path();
        dump.replace_extension(".json");
        auto v = RunGameWithStreams("--headless --replay " + Q(entry.path().string()) + " --verify " + Q(dump.string()));
        EXPECT_EQ(v.status, 0) << entry.path() << "\n" << v.err;
        EXPECT_EQ(v.err.find("[error]"), std::string::npos) << "a replay runs as cleanly as its recording\n" << v.err;
    }
    // Without this, a directory holding no recordings would pass with nothing checked.
    EXPECT_GE(replays, 1);
    EXPECT_FALSE(std::filesystem::exists(testing_support::ScratchDataHome() + "/quorvale"))
        << "a replay writes nothing into the default data directory";
}
