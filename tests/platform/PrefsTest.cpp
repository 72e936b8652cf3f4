/*
 * Exercises the static preference store against an in-memory back end that stands in for the disk.
 * Values are set in memory, handed to the back end by a save, and read again after a simulated
 * restart, so each test can tell what was merely remembered from what was stored. The commit
 * counter shows how many writes a run of saves caused. Because the store, its listeners and the
 * log capture are shared by the whole process, the fixture resets them around each test.
 */
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Log.h"
#include "platform/MemoryPrefsBackend.h"

using platform::BorrowedPrefsBackend;
using platform::MemoryPrefsBackend;
using platform::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Debug::SetCapture(true);
        platform::Debug::ClearCaptured();
        // The last problem outlives a test, so a message left by an earlier one could otherwise
        // satisfy the check on LastProblem().
        Prefs::ClearProblem();
        Prefs::Install(std::make_unique<BorrowedPrefsBackend>(disk));
    }
    void TearDown() override {
        // Listeners go first: one may hold a reference to a local of the test body, which no
        // longer exists by now. The back end is then uninstalled while disk, which it borrows, is
        // still alive.
        Prefs::OnProblem.Clear();
        Prefs::Install(nullptr);
        platform::Debug::SetCapture(false);
    }
    // Acts as a restart of the program: a new wrapper is installed over the same disk, so unsaved
    // changes are lost, while stored values and the commit count stay.
    void Relaunch() { Prefs::Install(std::make_unique<BorrowedPrefsBackend>(disk)); }

    MemoryPrefsBackend disk;
};

TEST_F(PrefsTest, EachKeyHoldsOneKindAndOtherKindsReadAsDefault) {
    Prefs::SetInt("k", 7);
    EXPECT_EQ(Prefs::GetInt("k"), 7);
    // No conversion takes place: the stored 7 is not read as 7.0f, and the caller's default comes
    // back instead.
    EXPECT_EQ(Prefs::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");

    Prefs::SetString("k", "text");  // replaces the integer
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "text");
    EXPECT_EQ(Prefs::KindOf("k"), platform::PrefsKind::String);

    EXPECT_EQ(Prefs::GetInt("absent"), 0);
    EXPECT_EQ(Prefs::GetFloat("absent"), 0.0f);
    EXPECT_EQ(Prefs::GetString("absent"), "");
    EXPECT_FALSE(Prefs::HasKey("absent"));
}

TEST_F(PrefsTest, WritesReachTheBackEndOnlyOnSave) {
    Prefs::SetInt("a", 1);
    Prefs::SetFloat("b", 0.25f);
    // Nothing has been saved yet, so this restart drops both values, and they have to be set again
    // below.
    Relaunch();
    EXPECT_FALSE(Prefs::HasKey("a"));

    Prefs::SetInt("a", 1);
    Prefs::SetFloat("b", 0.25f);
    Prefs::SetString("c", "x");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(disk.CommitCount(), 1);
    EXPECT_TRUE(Prefs::Save());  // nothing pending: no second commit
    EXPECT_EQ(disk.CommitCount(), 1);

    Prefs::DeleteKey("a");
    Prefs::Save();
    Relaunch();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetFloat("b"), 0.25f);

    // The order must survive the save: the wipe removes b and c, but not the key set after it.
    Prefs::DeleteAll();
    Prefs::SetInt("after", 3);
    Prefs::Save();
    Relaunch();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_EQ(Prefs::GetInt("after"), 3);
}

// The change list keeps its entries from save to save: what a save hands on must be this save's
// changes only, each as now written, whatever the entry held before.
TEST_F(PrefsTest, EachSaveHandsOnExactlyItsOwnChanges) {
    const std::string longText(300, 'd');
    // The steps build on each other, so expected is the whole store after a step and not just that
    // step's changes. The long text comes in as an argument because a lambda with a capture does
    // not convert to a plain function pointer.
    struct Step {
        const char* what;
        void (*write)(const std::string& longText);
        platform::PrefsMap expected;
    };
    const Step steps[] = {
        {"first writes",
         [](const std::string& t) {
             Prefs::SetString("doc", t);
             Prefs::SetInt("coins", 5);
         },
         {{"doc", longText}, {"coins", 5}}},
        {"a shorter text",
         [](const std::string&) { Prefs::SetString("doc", "short"); },
         {{"doc", std::string("short")}, {"coins", 5}}},
        {"another key and kind",
         [](const std::string&) {
             Prefs::SetFloat("coins", 1.5f);
             Prefs::SetInt("x", 1);
         },
         {{"doc", std::string("short")}, {"coins", 1.5f}, {"x", 1}}},
        {"a removal", [](const std::string&) { Prefs::DeleteKey("doc"); }, {{"coins", 1.5f}, {"x", 1}}},
        {"a text again",
         [](const std::string& t) {
             // Brings back a key deleted one step earlier, with a text of 301 characters, and
             // turns x from the integer 1 into the text "1". A stale removal or an old kind left
             // in a reused entry would show up here.
             Prefs::SetString("doc", t + "e");
             Prefs::SetString("x", "1");
         },
         {{"doc", longText + "e"}, {"coins", 1.5f}, {"x", std::string("1")}}},
        {"a wipe",
         [](const std::string&) {
             Prefs::DeleteAll();
             Prefs::SetInt("after", 3);
         },
         {{"after", 3}}},
        {"after the wipe",
         [](const std::string&) { Prefs::SetInt("later", 4); },
         {{"after", 3}, {"later", 4}}},
    };
    for (const Step& step : steps) {
        step.write(longText);
        EXPECT_TRUE(Prefs::Save()) << step.what;
        // Reading back after a restart compares what reached the back end, not what memory still
        // held.
        Relaunch();
        EXPECT_EQ(Prefs::Snapshot(), step.expected) << step.what;
    }
}

TEST_F(PrefsTest, SavesInsideAScopeBecomeOneWriteWhenTheOutermostEnds) {
    {
        Prefs::SaveScope outer;
        Prefs::SetInt("coins", 2000);
        Prefs::Save();
        {
            Prefs::SaveScope inner;
            Prefs::SetString("claim", "2026-12-23");
            // Ending the inner scope must not write either. Both requests are held until the outer
            // scope closes, so coins and claim reach the disk in the same commit.
            Prefs::Save();
        }
        EXPECT_EQ(disk.CommitCount(), 0) << "a kill here leaves neither";
    }
    EXPECT_EQ(disk.CommitCount(), 1);
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("coins"), 2000);
    EXPECT_EQ(Prefs::GetString("claim"), "2026-12-23");

    {
        Prefs::SaveScope nothingAsked;
        // The change stays pending in memory, as no Save() was called inside the scope, and the
        // count remains 1.
        Prefs::SetInt("unsaved", 1);
    }
    EXPECT_EQ(disk.CommitCount(), 1) << "a scope writes only what was asked to be saved";
}

TEST_F(PrefsTest, RewritingTheSameValueIsNotAChange) {
    Prefs::SetFloat("f", -0.0f);
    Prefs::Save();
    const int commits = disk.CommitCount();
    Prefs::SetFloat("f", -0.0f);
    EXPECT_FALSE(Prefs::HasPendingChanges());
    // Since -0.0f == 0.0f is true, a plain comparison of values would drop this write and keep the
    // old sign. For the same reason the last check uses signbit, as an equality test would accept
    // either zero.
    Prefs::SetFloat("f", 0.0f);  // a different float, though it compares equal
    EXPECT_TRUE(Prefs::HasPendingChanges());
    Prefs::Save();
    EXPECT_EQ(disk.CommitCount(), commits + 1);
    EXPECT_FALSE(std::signbit(Prefs::GetFloat("f")));
}

TEST_F(PrefsTest, AFailedSaveIsReportedOnceAndRetriedLater) {
    std::vector<std::string> told;
    // Collects the reports so they can be counted: two failed saves in a row must add one entry,
    // not two.
    Prefs::OnProblem.Add([&](std::string text) { told.push_back(text); });
    disk.SetFailCommits(true);
    Prefs::SetInt("coins", 10);
    EXPECT_FALSE(Prefs::Save());
    Prefs::SetInt("coins", 11);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(Prefs::LastProblem().empty());
    EXPECT_TRUE(platform::Debug::Contains("could not be written", platform::LogLevel::Error));
    EXPECT_EQ(Prefs::GetInt("coins"), 11);  // play goes on in memory

    disk.SetFailCommits(false);
    // No value is set again before this save, so it succeeds with the right result only if the
    // failed saves left their changes pending. The restart then finds 11, the newer of the two
    // values.
    EXPECT_TRUE(Prefs::Save());
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("coins"), 11);
}

}  // namespace
