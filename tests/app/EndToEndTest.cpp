/*
 * Runs the built program as a separate process and judges it by its output, its exit status and
 * the state it leaves in a data directory. Saved state is read by starting the game again on that
 * directory without the bot, so the game's own loading is tested along with its saving. The
 * repeatability and bad-script tests work in fresh temporary directories. The kill test keeps one
 * directory through its rounds, because each round must build on what the last one stored.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/TempDir.h"
#include "support/RunProgram.h"

using testing_support::RunGame;

namespace {

// The state a data directory holds, as the game reads it back at start: the boot has loaded the
// records and built the shop by the time the title shows (two seconds in).
nlohmann::json StoredState(const std::string& dir) {
    // The dump lands in the data directory itself and is overwritten by the next call. Without
    // --autoplay nobody plays during these three seconds. The status check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    std::string dump = dir + "/state.json";
    auto r = RunGame("--headless --online --seconds 3 --data-dir '" + dir +
                     "' --clock 2026-12-23T09:00:00 --dump-state '" + dump + "'");
    EXPECT_EQ(r.status, 0);
    return nlohmann::json::parse(testing_support::ReadFile(dump), nullptr, false);
}

double PaidTotal(const nlohmann::json& d) {
    double sum = 0;
    for (const auto& o : d["objects"]) sum += o["paid"].get<double>();
    return sum;
}

}  // namespace

TEST(EndToEndTest, SameSeedClockAndInputWriteTheSameDump) {
    TempDir a, b;
    // A line is a time in seconds, a phase and a point; one that starts with # is skipped.
    std::ofstream(a.File("touches.txt"))
        << "# drag up and right, then lift\n0.5 start 540 960\n0.6 move 580 920\n2.0 end 580 920\n";
    const std::string common =
        " --headless --online --seconds 25 --autoplay --seed 9 --clock 2026-12-23T09:00:00";
    auto r1 = RunGame("--data-dir '" + a.Path() + "' --dump-state '" + a.File("d.json") + "'" + common);
    auto r2 = RunGame("--data-dir '" + b.Path() + "' --dump-state '" + b.File("d.json") + "'" + common);
    ASSERT_EQ(r1.status, 0);
    ASSERT_EQ(r2.status, 0);
    EXPECT_EQ(testing_support::ReadFile(a.File("d.json")), testing_support::ReadFile(b.File("d.json")));
    EXPECT_FALSE(testing_support::ReadFile(a.File("d.json")).empty());
    // Standard output must match too, so it may not mention the data directory, which differs.
    EXPECT_EQ(r1.out, r2.out);

    TempDir c, d;
    const std::string scripted =
        " --headless --seconds 4 --seed 3 --input '" + a.File("touches.txt") + "' --dump-state -";
    // The dump goes to standard output here, so comparing the two outputs compares the dumps.
    auto s1 = RunGame("--data-dir '" + c.Path() + "'" + scripted);
    auto s2 = RunGame("--data-dir '" + d.Path() + "'" + scripted);
    EXPECT_EQ(s1.status, 0);
    EXPECT_EQ(s1.out, s2.out);
}

TEST(EndToEndTest, BadTouchScriptLineIsReportedAndFailsTheRun) {
    TempDir t;
    // The first line is good and the second has an unknown phase, so the message must count lines
    // from 1.
    std::ofstream(t.File("bad.txt")) << "0.1 start 10 10\n0.2 wiggle 20 20\n";
    // 2>&1 sends the error message down the same pipe that popen reads.
    std::string cmd = std::string("'") + QUORVALE_BINARY + "' --headless --seconds 1 --data-dir '" +
                      t.Path() + "' --input '" + t.File("bad.txt") + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // pclose gives a wait status; WEXITSTATUS takes the exit code out of it.
    int raw = pclose(p);
    EXPECT_NE(WEXITSTATUS(raw), 0);
    EXPECT_NE(out.find("line 2"), std::string::npos) << out;
}

// Runs killed at arbitrary moments never lose money: what the store holds always adds up, and
// what was earned or paid before a kill is still there after it.
TEST(EndToEndTest, KilledRunsKeepCoinsAndPaymentsConsistent) {
    TempDir dir;
    double lastTotal = 0, lastPaid = 0;
    // The times go up and then down, so the last round is killed earlier in its run than the one
    // before.
    const int killAfterMs[] = {2600, 3900, 5200, 3100};
    for (int ms : killAfterMs) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string dataDir = dir.Path();
            execl(QUORVALE_BINARY, QUORVALE_BINARY, "--headless", "--online", "--seconds", "100000",
                  "--autoplay", "--dt", "0.0166666667", "--data-dir", dataDir.c_str(), "--clock",
                  "2026-12-23T09:00:00", static_cast<char*>(nullptr));
            // Reached when execl fails. _exit skips the exit handlers and buffers that the child
            // copied from the test program.
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // SIGKILL cannot be caught, so the game gets no chance to save on the way out.
        kill(pid, SIGKILL);
        int st = 0;
        // Waits until the process is really gone before StoredState opens the same directory.
        waitpid(pid, &st, 0);
        ASSERT_TRUE(WIFSIGNALED(st)) << "the run ended before it was killed";

        nlohmann::json s = StoredState(dir.Path());
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s["state"], "Title");
        const double coins = s["coins"].get<double>(), total = s["totalCoins"].get<double>();
        const double paid = PaidTotal(s);
        // A coin earned is either still held or paid into a facility: 120 earned with 45 paid
        // leaves 75.
        EXPECT_NEAR(coins + paid, total, 0.5) << s.dump();
        EXPECT_GE(total, lastTotal);
        EXPECT_GE(paid, lastPaid);
        lastTotal = total;
        lastPaid = paid;
    }
    EXPECT_GT(lastTotal, 0) << "the runs got far enough to earn something";
}
