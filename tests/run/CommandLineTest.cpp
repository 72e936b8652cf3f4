// The command line as a person meets it: what --help offers, how a bad value is refused, and
// which stream carries what.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ScreenTemplates.h"
#include "screens/UIList.h"
#include "support/RunProgram.h"

using testing_support::RunGameWithStreams;

namespace {

// Counts line feeds, so text without a final newline comes out one short; a result of 1 also means
// the line was ended.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(CommandLineTest, ARefusalIsOneLineThatNamesTheValue) {
    // Garden is a known key without a screen, while Nowhere is no key at all. 89x160 and 90x159
    // each miss 90x160 by one on a single side, so width and height are checked separately.
    struct Case {
        const char* args;
        const char* named;
    } cases[] = {
        {"--open-screen Garden", "\"Garden\""},
        {"--open-screen Nowhere", "\"Nowhere\""},
        {"--window-size 89x160", "\"89x160\""},
        {"--window-size 90x159", "\"90x159\""},
        {"--window-size 960x", "\"960x\""},
        {"--frames -1", "\"-1\""},
        {"--seconds nan", "\"nan\""},
        {"--what", "--what"},
        {"--headless --screenshot shot.png", "--headless"},
    };
    for (const Case& c : cases) {
        // A refusal exits with status 2 and leaves standard output empty, so a caller reading a
        // dump from there gets nothing to mistake for one.
        auto r = RunGameWithStreams(std::string("--headless ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(Lines(r.err), 1) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

TEST(CommandLineTest, HelpListsTheScreensThatOpenAndOnlyThoseAreTaken) {
    auto help = RunGameWithStreams("--help");
    ASSERT_EQ(help.status, 0);
    const auto openable = ScreenTemplates::Map();
    // The leading space asks for the start of a word, so a key is not found in the middle of a
    // longer name.
    for (const auto& [key, build] : openable)
        EXPECT_NE(help.out.find(std::string(" ") + ToString(key)), std::string::npos) << ToString(key);

    // A key without a screen in this game is refused, and the refusal lists those that open.
    for (int k = 0; k <= static_cast<int>(UIList::Tutorial); ++k) {
        // The loop takes Tutorial as the highest key; one declared after it would not be tried.
        const auto key = static_cast<UIList>(k);
        if (openable.contains(key)) continue;
        auto r = RunGameWithStreams(std::string("--headless --open-screen ") + ToString(key));
        EXPECT_EQ(r.status, 2) << ToString(key);
        EXPECT_NE(r.err.find("LoginBonus, "), std::string::npos) << r.err;
    }

    // One that opens, opens.
    auto r = RunGameWithStreams("--headless --online --seconds 4 --open-screen Settings --dump-state -");
    ASSERT_EQ(r.status, 0) << r.err;
    // With exceptions off, broken JSON gives a discarded value, which fails the is_object check
    // and prints the output.
    const auto dump = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(dump.is_object()) << r.out;
    const auto& screens = dump["screens"];
    EXPECT_NE(std::find(screens.begin(), screens.end(), "Settings"), screens.end()) << screens.dump();
}

TEST(CommandLineTest, WithTheDumpOnStandardOutputTheSummaryGoesToStandardError) {
    auto r = RunGameWithStreams("--headless --online --seconds 1 --dump-state -");
    ASSERT_EQ(r.status, 0) << r.err;
    // The dump is a single line, so a summary written to the same stream would make this 2.
    EXPECT_EQ(Lines(r.out), 1);
    EXPECT_TRUE(nlohmann::json::parse(r.out, nullptr, false).is_object()) << r.out;
    // One second asked for makes 60 frames, as a headless frame lasts a sixtieth of a second.
    EXPECT_NE(r.err.find("headless run of 60 frames"), std::string::npos) << r.err;

    // Dumped to a file, the summary stays on standard output.
    auto toFile = RunGameWithStreams("--headless --online --seconds 1 --dump-state /dev/null");
    EXPECT_NE(toFile.out.find("headless run of 60 frames"), std::string::npos) << toFile.out;
}
