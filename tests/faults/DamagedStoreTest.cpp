// Whatever lies where the save should be, the game starts, keeps what it can read, sets aside
// byte for byte what it cannot, says so, and never writes over progress it could not read.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/TempDir.h"
#include "support/Files.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;
using testing_support::GameResult;
using testing_support::RunGameArgs;

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// The store's file name, and also the stem of its companions: "-wal", "-shm" and the kept-aside
// names are this text with something appended.
const char* kStore = "prefs.sqlite3";

// Runs the game on `dir` with a fixed clock and leaves its final state in state.json there.
// Without extra arguments it plays three seconds; a caller that passes any must give its own
// --seconds, as the default is then left out.
GameResult Play(const std::string& dir, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {
        "--headless",          "--online",     "--data-dir",       dir, "--clock",
        "2026-12-23T09:00:00", "--dump-state", dir + "/state.json"};
    args.insert(args.end(), more.begin(), more.end());
    if (more.empty()) args.insert(args.end(), {"--seconds", "3"});
    return RunGameArgs(args, 60);
}

// Figures compared between runs. The -1 defaults mark a dump that could not be read: they fail the
// checks for a total of 0 and for at least three open objects, so a missing dump cannot pass for a
// fresh shop.
struct Progress {
    double coins = -1, total = -1, paid = -1;
    int open = -1;
    bool operator==(const Progress&) const = default;
};

Progress ProgressIn(const std::string& dumpPath) {
    // With exceptions turned off, a missing or broken dump parses to a discarded value, which is
    // not an object, and the -1 figures are returned.
    const nlohmann::json d = nlohmann::json::parse(ReadFile(dumpPath), nullptr, false);
    Progress p;
    if (!d.is_object()) return p;
    p.coins = d["coins"].get<double>();
    p.total = d["totalCoins"].get<double>();
    // The sums must start from 0, not from the -1 that stands for "not read".
    p.paid = 0;
    p.open = 0;
    for (const auto& o : d["objects"]) {
        p.paid += o["paid"].get<double>();
        p.open += o["state"] == "open";
    }
    return p;
}

std::string DescribeProgress(const Progress& p) {
    return "coins " + std::to_string(p.coins) + ", total " + std::to_string(p.total) + ", paid " +
           std::to_string(p.paid) + ", open " + std::to_string(p.open);
}

// Files in dir whose names start with the store's and hold `part` ("" when there are none).
std::vector<std::string> SetAside(const std::string& dir, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // The prefix test also lets through the log's kept-aside files, whose names start with
        // prefs.sqlite3-wal, and leaves out state.json.
        if (name.rfind(kStore, 0) == 0 && name.find(part) != std::string::npos)
            out.push_back(e.path().string());
    }
    return out;
}

// Runs the statements on the file at `path`, creating it if needed. A failed ASSERT leaves only
// this helper; the calling test carries on with the failure recorded.
void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Makes the good save once, because a minute of play is too slow to repeat for each case. The
// cases work on copies of its bytes in directories of their own.
class DamagedStoreTest : public ::testing::Test {
  protected:
    // One save with progress in it, made by playing, shared by every case.
    static void SetUpTestSuite() {
        _source = new TempDir;
        const GameResult r = Play(_source->Path(), {"--autoplay", "--seconds", "60"});
        ASSERT_EQ(r.status, 0) << r.err;
        _good = new std::string(ReadFile(_source->File(kStore)));
        // The reference figures come from a short run over a copy, not from the long run that made
        // the save. Cases that keep their progress make this same short run, so anything it
        // changes by itself is on both sides of the comparison.
        TempDir probe;
        WriteFile(probe.File(kStore), *_good);
        ASSERT_EQ(Play(probe.Path()).status, 0);
        _goodProgress = ProgressIn(probe.File("state.json"));
    }
    // If the set-up stopped early, `_good` is still null, and deleting null does nothing.
    static void TearDownTestSuite() {
        delete _source;
        delete _good;
    }

    static TempDir* _source;
    static std::string* _good;
    static Progress _goodProgress;
};

TempDir* DamagedStoreTest::_source = nullptr;
std::string* DamagedStoreTest::_good = nullptr;
Progress DamagedStoreTest::_goodProgress;

// Each case goes through the same steps: put the damage in place, note what lies there, play,
// check the kept-aside file and the progress, then play again in the same directory. The figures
// of the good save tell "read as it was" from "started empty".
TEST_F(DamagedStoreTest, EveryDamageIsSurvivedAndWhatCannotBeReadIsKeptAside) {
    // A save with a total of 0 would look just like a fresh store, and the cases below could not
    // tell them apart.
    ASSERT_GT(_goodProgress.total, 0) << "the played save holds progress";
    const std::string& good = *_good;
    // The page size as the file's header gives it (big-endian at 16; 1 stands for 65,536).
    ASSERT_GT(good.size(), 100u);
    // The casts keep a byte above 127 from turning negative where char is signed. Bytes 0x10 and
    // 0x00 give 4096.
    const size_t headerSize =
        (size_t{static_cast<unsigned char>(good[16])} << 8) | static_cast<unsigned char>(good[17]);
    const size_t page = headerSize == 1 ? 65536 : headerSize;
    // The flipped offsets reach 2 * page, which must lie inside the file.
    ASSERT_GT(good.size(), 2 * page);
    // Keeps the cut at 1000 bytes inside the first page, as its case says.
    ASSERT_GT(page, 1000u);
    // The fixed seed gives the same bytes on every run. The generator is shared and drawn from as
    // each case runs, so a new random case changes the bytes of those after it.
    std::mt19937 rng(7);
    auto randomBytes = [&](size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(rng());
        return s;
    };
    // Returns a copy with the bytes at the given offsets changed. XOR with a value other than zero
    // alters a byte whatever it held.
    auto flipped = [&](std::vector<size_t> offsets) {
        std::string s = good;
        for (size_t at : offsets) s[at] = static_cast<char>(s[at] ^ 0x5a);
        return s;
    };

    enum class Expect {
        Fresh,        // the store starts empty, quietly (nothing was there to keep)
        Aside,        // what lay there is kept aside byte for byte, the player is told
        KeptProgress  // the save is read as it was
    };
    // One kind of damage and what must come of it. An empty asideTag skips the checks on
    // kept-aside files.
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> make;
        Expect expect;
        const char* asideTag;     // part of the kept-aside name
        const char* asideSuffix;  // which file was set aside: "" the store, "-wal" its log
    };
    // A complete save outside the data directory, for the link case. That case expects a total of
    // 0, so a game that read through the link would show this progress and fail.
    const std::string outside = _source->File("elsewhere.sqlite3");
    WriteFile(outside, good);
    const std::vector<Case> cases = {
        {"empty file", [&](const std::string& d) { WriteFile(d + "/" + kStore, ""); }, Expect::Fresh, "", ""},
        {"cut inside the header",
         [&](const std::string& d) { WriteFile(d + "/" + kStore, good.substr(0, 50)); }, Expect::Aside,
         ".corrupt-", ""},
        {"cut inside the first page",
         [&](const std::string& d) { WriteFile(d + "/" + kStore, good.substr(0, 1000)); }, Expect::Aside,
         ".corrupt-", ""},
        {"only the first page",
         [&](const std::string& d) { WriteFile(d + "/" + kStore, good.substr(0, page)); }, Expect::Aside,
         ".corrupt-", ""},
        {"cut by half",
         [&](const std::string& d) { WriteFile(d + "/" + kStore, good.substr(0, good.size() / 2)); },
         Expect::Aside, ".corrupt-", ""},
        {"random bytes", [&](const std::string& d) { WriteFile(d + "/" + kStore, randomBytes(good.size())); },
         Expect::Aside, ".corrupt-", ""},
        {"random bytes under a SQLite header",
         [&](const std::string& d) {
             // The first 100 bytes are SQLite's file header, so the file passes for a database
             // until its pages are read.
             WriteFile(d + "/" + kStore, good.substr(0, 100) + randomBytes(good.size() - 100));
         },
         Expect::Aside, ".corrupt-", ""},
        {"flipped page size",
         [&](const std::string& d) {
             // Offsets 16 and 17 hold the page size. For 4096, 0x10 0x00 becomes 0x4a 0x5a, or
             // 19034, which is not a power of two and so no valid page size.
             WriteFile(d + "/" + kStore, flipped({16, 17}));
         },
         Expect::Aside, ".corrupt-", ""},
        {"flipped page headers",
         [&](const std::string& d) {
             // These are the first bytes of the second and third pages, where a b-tree page keeps
             // its type. The file header stays whole, so the damage shows only further in.
             WriteFile(d + "/" + kStore, flipped({page, 2 * page}));
         },
         Expect::Aside, ".corrupt-", ""},
        {"another program's database",
         [&](const std::string& d) {
             // A sound database with no table of the game's, hence the foreign tag and not the
             // corrupt one.
             Sql(d + "/" + kStore,
                 "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                 "INSERT INTO notes(body) VALUES('keep me');");
         },
         Expect::Aside, ".foreign-", ""},
        {"another program's database in WAL mode",
         [&](const std::string& d) {
             // Closing the last connection folds the log into the database and removes it, so what
             // is left is one file whose header still asks for WAL mode.
             Sql(d + "/" + kStore,
                 "PRAGMA journal_mode=WAL; CREATE TABLE notes(body TEXT);"
                 "INSERT INTO notes VALUES('keep me');");
         },
         Expect::Aside, ".foreign-", ""},
        {"a prefs table of another shape",
         [&](const std::string& d) { Sql(d + "/" + kStore, "CREATE TABLE prefs(name TEXT, setting TEXT);"); },
         Expect::Aside, ".foreign-", ""},
        {"a directory in its place",
         [&](const std::string& d) {
             // The file inside lets the check below see that the directory was moved with its
             // contents.
             fs::create_directory(d + "/" + kStore);
             WriteFile(d + "/" + kStore + "/inside", "x");
         },
         Expect::Aside, ".foreign-", ""},
        {"a symbolic link to a save elsewhere",
         [&](const std::string& d) { fs::create_symlink(outside, d + "/" + kStore); }, Expect::Aside,
         ".foreign-", ""},
        {"a dangling symbolic link",
         [&](const std::string& d) { fs::create_symlink(d + "/nowhere", d + "/" + kStore); }, Expect::Aside,
         ".foreign-", ""},
        {"a stray log of random bytes",
         [&](const std::string& d) {
             // The store itself is whole here: only the log may be set aside, and the progress
             // must come through unchanged.
             WriteFile(d + "/" + kStore, good);
             WriteFile(d + "/" + kStore + "-wal", randomBytes(5000));
         },
         Expect::KeptProgress, ".stray-", "-wal"},
        {"a directory in the log's place",
         [&](const std::string& d) {
             WriteFile(d + "/" + kStore, good);
             fs::create_directory(d + "/" + kStore + "-wal");
             WriteFile(d + "/" + kStore + "-wal/inside", "x");
         },
         Expect::KeptProgress, ".stray-", "-wal"},
        {"a log with no store",
         [&](const std::string& d) { WriteFile(d + "/" + kStore + "-wal", good.substr(0, 4000)); },
         Expect::Fresh, ".stray-", "-wal"},
        {"a stray shared-memory file",
         [&](const std::string& d) {
             // SQLite can rebuild this index from the log, so nothing in it is worth keeping and
             // no kept-aside file is looked for.
             WriteFile(d + "/" + kStore, good);
             WriteFile(d + "/" + kStore + "-shm", randomBytes(32768));
         },
         Expect::KeptProgress, "", ""},
        {"a stale lock file",
         [&](const std::string& d) {
             WriteFile(d + "/" + kStore, good);
             // A lock file left lying about must not stop the start or cost any progress.
             WriteFile(d + "/quorvale.lock", "999999\n");
         },
         Expect::KeptProgress, "", ""},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.Path());
        // With the suffix "-wal" this is prefs.sqlite3-wal, and the kept-aside name must then
        // begin with prefs.sqlite3-wal.stray-.
        const std::string damagedPath = dir.File(std::string(kStore) + c.asideSuffix);
        // Noted before the run, as the game moves the entry away. is_regular_file follows links,
        // so without this the bytes of the link's target would be taken for the damaged file's.
        const bool isLink = fs::is_symlink(damagedPath);
        const std::string before = fs::is_regular_file(damagedPath) && !isLink ? ReadFile(damagedPath) : "";
        const std::string outsideBefore = ReadFile(outside);

        const GameResult r = Play(dir.Path());
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, 0) << r.err;
        const Progress now = ProgressIn(dir.File("state.json"));
        // The stage has three objects that cost nothing at the head of its release order.
        EXPECT_GE(now.open, 3) << "the shop was built";

        const std::vector<std::string> aside =
            *c.asideTag ? SetAside(dir.Path(), c.asideTag) : std::vector<std::string>{};
        if (*c.asideTag) {
            // Stops here unless there is exactly one, since the first entry is used next.
            ASSERT_EQ(aside.size(), 1u) << r.err << testing::PrintToString(aside);
            const std::string& kept = aside[0];
            EXPECT_EQ(kept.find(damagedPath + c.asideTag), 0u) << kept;
            // The link test comes first because the directory test and reading both follow links,
            // and a dangling link has nothing to read.
            if (isLink) {
                EXPECT_TRUE(fs::is_symlink(kept));
            } else if (fs::is_directory(kept)) {
                EXPECT_EQ(ReadFile(kept + "/inside"), "x");
            } else {
                EXPECT_EQ(ReadFile(kept), before) << "kept aside byte for byte";
            }
            EXPECT_NE(r.err.find("kept aside"), std::string::npos) << "the player is told: " << r.err;
        }
        EXPECT_EQ(ReadFile(outside), outsideBefore) << "nothing outside the data directory is written";
        // Opening a store through the dangling link would have created this file.
        EXPECT_FALSE(fs::exists(dir.File("nowhere")));
        switch (c.expect) {
            case Expect::Fresh:
            case Expect::Aside:
                // Fresh and Aside differ in what is kept, not in play: both begin with nothing,
                // and a short run without autoplay must earn nothing.
                EXPECT_EQ(now.total, 0) << DescribeProgress(now);
                break;
            case Expect::KeptProgress:
                EXPECT_EQ(now, _goodProgress)
                    << DescribeProgress(now) << " vs " << DescribeProgress(_goodProgress);
                break;
        }
        // The fresh store works: a second start reads back what the first one saved.
        const GameResult again = Play(dir.Path());
        EXPECT_EQ(again.status, 0) << again.err;
        // The file set aside earlier is still in the directory, but the second start must not set
        // anything aside or report it again.
        EXPECT_EQ(again.err.find("kept aside"), std::string::npos) << again.err;
        EXPECT_EQ(ProgressIn(dir.File("state.json")).total, now.total);
    }
}

}  // namespace
