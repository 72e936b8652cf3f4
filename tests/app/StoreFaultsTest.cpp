// The game as a process against what the machine can do to its save: a second instance, a full
// or read-only disk, a data directory that is a file, signals, and bad command-line input.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/TempDir.h"
#include "support/Files.h"
#include "support/GameProcess.h"
#include "support/MountSandbox.h"

namespace fs = std::filesystem;
using testing_support::GameProcess;
using testing_support::GameResult;
using testing_support::RunGameArgs;
using testing_support::TmpfsMount;

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Puts the shared arguments first and the test's own after them. The fixed clock keeps a run from
// depending on the day the test is run.
std::vector<std::string> Args(const std::string& dir, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--online", "--data-dir",
                                     dir,          "--clock",  "2026-12-23T09:00:00"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The total earned that a data directory holds, read by a short run (-1 when it cannot be read).
double StoredTotal(const std::string& dir, int* status = nullptr) {
    // The dump goes to a directory of its own, so reading a store leaves no extra file beside it.
    // The run has no --autoplay: the signal test compares its result for equality, so the reading
    // run must earn nothing itself.
    TempDir out;
    const GameResult r = RunGameArgs(Args(dir, {"--seconds", "3", "--dump-state", out.File("d.json")}));
    if (status) *status = r.status;
    // With exceptions switched off, text that is not JSON gives a discarded value, which is not an
    // object, and so ends as -1 instead of a throw.
    const nlohmann::json d = nlohmann::json::parse(ReadFile(out.File("d.json")), nullptr, false);
    return d.is_object() ? d["totalCoins"].get<double>() : -1;
}

// Polls until the predicate holds, for up to `seconds`.
template <typename Pred>
bool WaitFor(Pred pred, double seconds) {
    // The predicate is looked at before the deadline, so it runs at least once, and once more
    // after the last sleep even if the time ran out during it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Far longer than a test lasts: a run with these arguments is ended by a signal from the test, so
// start it as a GameProcess and not with RunGameArgs, which returns only with a finished result.
const std::vector<std::string> kEndless = {"--autoplay", "--seconds", "100000"};

}  // namespace

TEST(StoreFaultsTest, ASecondInstanceOnTheSameSaveRefusesToStart) {
    TempDir dir;
    GameProcess first(Args(dir.Path(), kEndless));
    // The store file is the sign that the first instance is up. Without this wait the second could
    // reach the lock first and the roles would be swapped.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(dir.File("prefs.sqlite3")); }, 20));

    // Taken while the first instance holds the lock, to show below that a refused start does not
    // rewrite the file.
    const std::string storeBefore = ReadFile(dir.File("quorvale.lock"));
    const GameResult second = RunGameArgs(Args(dir.Path(), {"--seconds", "3"}));
    EXPECT_EQ(second.status, 4) << second.err;
    EXPECT_NE(second.err.find("already running on this save"), std::string::npos) << second.err;
    EXPECT_EQ(ReadFile(dir.File("quorvale.lock")), storeBefore) << "the holder's lock is left alone";

    first.Signal(SIGTERM);
    ASSERT_TRUE(first.Wait(60));
    EXPECT_EQ(first.Status(), 0) << first.Err();
    // Once the first has quit, the save is free again.
    int status = -1;
    // A total of 0 is enough here. The check rules out the -1 of an unreadable dump, and the
    // status rules out another refusal with 4.
    EXPECT_GE(StoredTotal(dir.Path(), &status), 0);
    EXPECT_EQ(status, 0);
}

TEST(StoreFaultsTest, SigtermAndSigintQuitThroughTheQuitSave) {
    // Each signal gets a fresh directory, so the second round cannot pass on progress saved by the
    // first.
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        std::vector<std::string> args = kEndless;
        args.insert(args.end(), {"--dump-state", dir.File("dump.json")});
        GameProcess game(Args(dir.Path(), args));
        // Far enough in that the bot has earned something.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        game.Signal(sig);
        ASSERT_TRUE(game.Wait(60));
        // The process must end by its own exit. Death by the signal's default action would skip
        // the quit save and the dump.
        EXPECT_FALSE(game.Signaled());
        EXPECT_EQ(game.Status(), 0) << game.Err();
        EXPECT_NE(game.Out().find("headless run of"), std::string::npos) << game.Out();
        const nlohmann::json dump = nlohmann::json::parse(ReadFile(dir.File("dump.json")), nullptr, false);
        ASSERT_TRUE(dump.is_object()) << "the dump was written";
        // SQLite folds the write-ahead log into the store and deletes it when the last connection
        // closes cleanly, so a log left here would mean the store was not closed.
        EXPECT_FALSE(fs::exists(dir.File("prefs.sqlite3-wal"))) << "the log went back into the store";
        EXPECT_EQ(StoredTotal(dir.Path()), dump["totalCoins"].get<double>()) << "the quit save kept it all";
    }
}

TEST(StoreFaultsTest, ADataDirectoryThatIsAFileEndsWithStatusThree) {
    TempDir dir;
    WriteFile(dir.File("file"), "not a directory");
    const GameResult r = RunGameArgs(Args(dir.File("file"), {"--seconds", "3"}));
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("progress was not saved"), std::string::npos) << r.err;
    // The path given as the data directory must keep its content: the game may neither replace the
    // file nor write into it.
    EXPECT_EQ(ReadFile(dir.File("file")), "not a directory");
}

TEST(StoreFaultsTest, AReadOnlyDirectoryIsReadAndPlayGoesOnInMemory) {
    TempDir mountPoint;
    TmpfsMount disk(mountPoint.Path(), 8 << 20);
    if (!disk.Ok()) GTEST_SKIP() << disk.Why();
    // Inside the mount, so that the later remount covers the whole save.
    const std::string dir = mountPoint.File("save");
    // Progress left partly in the log, as a killed run leaves it, without its shared memory.
    {
        // The block ends the process object before the files are touched. A file still open for
        // writing would also make the read-only remount fail.
        GameProcess game(Args(dir, kEndless));
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        // SIGKILL cannot be caught, so there is no quit save and the log stays beside the store.
        game.Signal(SIGKILL);
        game.Wait(10);
    }
    // SQLite can rebuild this index from the log, but not by creating the file on a read-only
    // disk, so removing it sets up the harder case.
    fs::remove(dir + "/prefs.sqlite3-shm");
    ASSERT_TRUE(fs::exists(dir + "/prefs.sqlite3-wal"));
    TempDir copy;
    // Reading the total may fold the log into the store, so it is done on a copy. The log must be
    // copied too, since the newest commits may be only there.
    for (const char* f : {"prefs.sqlite3", "prefs.sqlite3-wal"}) fs::copy_file(dir + "/" + f, copy.File(f));
    const double expected = StoredTotal(copy.Path());
    ASSERT_GT(expected, 0);
    const std::string before = ReadFile(dir + "/prefs.sqlite3") + ReadFile(dir + "/prefs.sqlite3-wal");

    ASSERT_TRUE(disk.RemountReadOnly());
    TempDir out;
    // The bot goes on earning in memory, so the total may pass the saved one and is compared with
    // GE below. The dump goes to a writable directory.
    const GameResult r =
        RunGameArgs(Args(dir, {"--autoplay", "--seconds", "20", "--dump-state", out.File("d.json")}));
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("read-only"), std::string::npos) << r.err;
    const nlohmann::json d = nlohmann::json::parse(ReadFile(out.File("d.json")), nullptr, false);
    ASSERT_TRUE(d.is_object());
    EXPECT_GE(d["totalCoins"].get<double>(), expected) << "the saved progress was loaded";
    ASSERT_TRUE(disk.RemountReadWrite());
    EXPECT_EQ(ReadFile(dir + "/prefs.sqlite3") + ReadFile(dir + "/prefs.sqlite3-wal"), before);
}

void FillDisk(const std::string& filler) {
    std::ofstream f(filler, std::ios::binary);
    const std::string block(4096, 'x');
    // Only a failed write ends the loop, so the path must lie on a small mount. At 1 MiB that is
    // at most 256 blocks of 4096 bytes.
    while (f.write(block.data(), block.size())) {
    }
}

TEST(StoreFaultsTest, AFullDiskStopsSavingOnlyUntilSpaceComesBack) {
    TempDir mountPoint;
    TmpfsMount disk(mountPoint.Path(), 1 << 20);
    if (!disk.Ok()) GTEST_SKIP() << disk.Why();
    const std::string dir = mountPoint.File("save");
    const std::string filler = mountPoint.File("filler");
    ASSERT_GE(StoredTotal(dir), 0);  // a store with its table

    // The disk fills while the game plays, and before it starts.
    for (bool fillFirst : {false, true}) {
        SCOPED_TRACE(fillFirst ? "full at the start" : "full while playing");
        // Measured while the disk has room: the filler is not there yet in the first round and has
        // been removed by the second.
        const double before = StoredTotal(dir);
        if (fillFirst) FillDisk(filler);
        GameProcess game(Args(dir, kEndless));
        if (fillFirst) {
            // Space is given back only after the game has reported the full disk; freed sooner,
            // the failure might never happen. The second message then proves that saving resumed
            // without a restart.
            ASSERT_TRUE(WaitFor([&] { return game.Err().find("disk is full") != std::string::npos; }, 30))
                << game.Err();
            fs::remove(filler);
            ASSERT_TRUE(WaitFor([&] { return game.Err().find("written again") != std::string::npos; }, 30))
                << game.Err();
        } else {
            // The log is folded back into the file as it goes, so it needs no room to grow; a
            // commit that still finds none makes room that way and tries again.
            ASSERT_TRUE(WaitFor([&] { return fs::exists(dir + "/prefs.sqlite3-wal"); }, 20));
            // No message is awaited in this branch, because a commit may find room by folding the
            // log and so never fail.
            FillDisk(filler);
            std::this_thread::sleep_for(std::chrono::milliseconds(2000));
            fs::remove(filler);
        }
        // Time to earn and save with room again, so that the strict comparison with the total
        // before has something to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        game.Signal(SIGTERM);
        ASSERT_TRUE(game.Wait(60));
        EXPECT_EQ(game.Status(), 0) << game.Err();
        EXPECT_GT(StoredTotal(dir), before)
            << "what was earned on the full disk reached it once there was room";
    }

    // A run that ends while the disk is still full says so with status 3.
    FillDisk(filler);
    const GameResult full = RunGameArgs(Args(dir, {"--autoplay", "--seconds", "30"}));
    EXPECT_EQ(full.status, 3) << full.err;
    EXPECT_NE(full.err.find("progress was not saved"), std::string::npos) << full.err;
}

TEST(StoreFaultsTest, CommandLineAndInputBoundsAreRefused) {
    TempDir dir;
    // The step's lower edge is pinned from both sides: 0.00005 is refused here and 0.0001 accepted
    // below. 1e-46 is smaller than the least positive float and would become 0 if stored as one.
    for (const char* dt : {"1e-46", "0.00005", "1.5"}) {
        const GameResult r = RunGameArgs({"--headless", "--frames", "3", "--dt", dt}, 30);
        EXPECT_EQ(r.status, 2) << dt;
        EXPECT_NE(r.err.find("--dt"), std::string::npos) << r.err;
    }
    EXPECT_EQ(RunGameArgs({"--headless", "--frames", "3", "--dt", "0.0001"}, 30).status, 0);

    const GameResult directory = RunGameArgs({"--headless", "--frames", "3", "--input", dir.Path()}, 30);
    EXPECT_EQ(directory.status, 2);
    EXPECT_NE(directory.err.find("directory"), std::string::npos) << directory.err;

    {
        std::ofstream big(dir.File("big.txt"));
        big << "0.1 start 10 10\n";
    }
    // One byte over the limit: 64 * 1048576 + 1 = 67108865. Growing the file this way fills it
    // with zero bytes without writing them out.
    fs::resize_file(dir.File("big.txt"), (64u << 20) + 1);
    const GameResult tooBig =
        RunGameArgs({"--headless", "--frames", "3", "--input", dir.File("big.txt")}, 30);
    EXPECT_EQ(tooBig.status, 2);
    EXPECT_NE(tooBig.err.find("larger than 64 MB"), std::string::npos) << tooBig.err.substr(0, 300);

    WriteFile(dir.File("long.txt"), "0.1 start 10 10 " + std::string(100000, 'z') + "\n");
    const GameResult longLine =
        RunGameArgs({"--headless", "--frames", "3", "--input", dir.File("long.txt")}, 30);
    EXPECT_EQ(longLine.status, 2);
    EXPECT_NE(longLine.err.find("line 1"), std::string::npos);
    // With 201 in a row absent, at most 200 of the 100000 letters are quoted together. The size
    // check below also catches a line repeated in pieces.
    EXPECT_EQ(longLine.err.find(std::string(201, 'z')), std::string::npos)
        << "a bad line is quoted cut short";
    EXPECT_LT(longLine.err.size(), 2000u);
}

TEST(StoreFaultsTest, AnAnalyticsFileThatIsAFifoDoesNotHoldTheStart) {
    TempDir dir;
    // Opening a FIFO for writing blocks until someone reads it, and here no one does, so a plain
    // open would hang the start.
    ASSERT_EQ(mkfifo(dir.File("analytics.jsonl").c_str(), 0644), 0);
    const GameResult r = RunGameArgs(Args(dir.Path(), {"--seconds", "3"}), 30);
    ASSERT_FALSE(r.timedOut) << "the start-up was held by the FIFO";
    // Analytics that cannot be written cost a message but not the run: the status stays 0.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
}
