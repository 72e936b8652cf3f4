// Hundreds of SIGKILLs of an autoplaying run on one data directory, at random real-time moments
// that fall into start-up, play and the store's flushes. After every kill the store is read as
// the next start reads it (from a copy, so the check changes nothing) and must add up: coins
// plus everything paid into floors equals the total ever earned, the total never goes back, and
// no floor loses what was paid into it.
//
// QUORVALE_KILL_SEED=<n> replays a storm's kill times and run seeds (the seed is printed);
// QUORVALE_KILLS=<n> changes how many kills it has (200 unless told).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "numbers/NumberText.h"
#include "persistence/JsonSaveData.h"
#include "persistence/RecordStore.h"
#include "persistence/UserData.h"
#include "platform/SqlitePrefsBackend.h"
#include "platform/TempDir.h"
#include "support/RunProgram.h"

namespace {

constexpr const char* kClock = "2026-12-23T09:00:00";

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    return *end == '\0' ? n : fallback;
}

// What the store file holds of the coin figures.
struct StoreFigures {
    bool hasRecords = false;  // the coin texts are stored
    double coins = 0, total = 0;
    std::string rows;                         // everything stored, to tell whether a run flushed anything
    std::map<std::pair<int, int>, int> paid;  // (facility kind, id) -> paid into its floor
    double PaidSum() const {
        double s = 0;
        for (const auto& [key, p] : paid) s += p;
        return s;
    }
};

// Reads the figures as the next start would: the store's files are copied aside (so the check
// changes nothing) and read by the store itself, its journal included. False with a reason when
// what is stored is not what the game writes.
bool ReadStore(const std::string& file, StoreFigures& out, std::string& why) {
    out = {};
    if (!std::filesystem::exists(file)) return why = "the store file is gone", false;
    TempDir copy;
    const std::string base = std::filesystem::path(file).filename().string();
    for (const char* suffix : {"", "-wal", "-saves0", "-saves1"}) {
        std::error_code ec;
        if (std::filesystem::exists(file + suffix))
            std::filesystem::copy_file(file + suffix, copy.File(base + suffix), ec);
        if (ec) return why = "cannot copy the store: " + ec.message(), false;
    }
    std::string problem;
    platform::PrefsMap stored;
    {
        platform::SqlitePrefsBackend store(copy.File(base));
        stored = store.Load(problem);
    }
    if (!problem.empty()) return why = "the store reads with a problem: " + problem, false;
    // Texts are the coin texts and the document.
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : stored) {
        std::string shown;
        if (const auto* text = std::get_if<std::string>(&value)) {
            shown = *text;
            texts[key] = shown;
        } else if (const auto* i = std::get_if<int32_t>(&value)) {
            shown = std::to_string(*i);
        } else {
            shown = std::to_string(std::get<float>(value));
        }
        out.rows += key + "=" + shown + "\n";
    }

    const std::string coinKey = RecordStore::BaseKey(User::Data::TypeName, "", "CoinStr");
    const std::string totalKey = RecordStore::BaseKey(User::Data::TypeName, "", "Score");
    const bool hasCoins = texts.count(coinKey), hasTotal = texts.count(totalKey);
    if (hasCoins != hasTotal) {
        why = "only one of the coin texts is stored";
        return false;
    }
    out.hasRecords = hasCoins;
    float coins = 0, total = 0;
    if (hasCoins && (!Util::NumberText::TryParse(texts[coinKey], coins) ||
                     !Util::NumberText::TryParse(texts[totalKey], total))) {
        why = "a coin text does not read as a number: '" + texts[coinKey] + "', '" + texts[totalKey] + "'";
        return false;
    }
    out.coins = coins;
    out.total = total;

    auto doc = texts.find(JsonSaveData::SaveKey);
    if (doc == texts.end()) return true;
    const nlohmann::json j = nlohmann::json::parse(doc->second, nullptr, false);
    if (!j.is_object() || !j.contains("ObjRlsSaveData") || !j["ObjRlsSaveData"].is_array()) {
        why = "the facility document is not the game's: " + doc->second;
        return false;
    }
    for (const auto& r : j["ObjRlsSaveData"]) {
        if (!r.is_object() || !r.value("FacilityID", nlohmann::json()).is_number_integer() ||
            !r.value("ID", nlohmann::json()).is_number_integer() ||
            !r.value("Paid", nlohmann::json()).is_number_integer()) {
            why = "a facility record is not the game's: " + r.dump();
            return false;
        }
        const auto key = std::make_pair(r["FacilityID"].get<int>(), r["ID"].get<int>());
        if (!out.paid.emplace(key, r["Paid"].get<int>()).second) {
            why = "a facility is stored twice: " + r.dump();
            return false;
        }
    }
    return true;
}

// Store files the game made of its own file after a kill: a moved-aside copy means it took its
// own save for a damaged one.
std::string StrayStoreFiles(const std::string& dir) {
    std::string stray;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("prefs.sqlite3", 0) != 0) continue;
        if (name == "prefs.sqlite3" || name == "prefs.sqlite3-wal" || name == "prefs.sqlite3-shm" ||
            name == "prefs.sqlite3-journal" || name == "prefs.sqlite3-saves0" || name == "prefs.sqlite3-saves1")
            continue;
        stray += " " + name;
    }
    return stray;
}

// A save that has a thousand coins to spend, as the game itself stores them: a first launch
// makes the store, then both coin texts are raised alike (coins and total earned). The storm's
// runs then pay into floors from their first seconds and open the shop, so that the coins move
// in many runs and not only in the few that live long enough to sell something.
bool SeedSave(const std::string& dir, std::string& why) {
    auto r = testing_support::RunGame("--headless --online --seconds 3 --data-dir '" + dir + "' --clock " +
                                      kClock);
    if (r.status != 0) return why = "the first launch failed", false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dir + "/prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        why = std::string("cannot open the store: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "UPDATE prefs SET value = ?1 WHERE type = 2 AND key IN (?2, ?3)", -1, &st,
                                nullptr);
    const std::string coinKey = RecordStore::BaseKey(User::Data::TypeName, "", "CoinStr");
    const std::string totalKey = RecordStore::BaseKey(User::Data::TypeName, "", "Score");
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, "1000", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, coinKey.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, totalKey.c_str(), -1, SQLITE_STATIC);
        rc = sqlite3_step(st);
    }
    const int changed = sqlite3_changes(db);
    why = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rc != SQLITE_DONE) return false;
    if (changed != 2) return why = "the first launch stored no coin texts", false;
    return true;
}

std::string Tail(const std::string& text, size_t n = 2000) {
    return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

}  // namespace

// Real time a run of the binary under test takes from its start to its first frame, opening and
// reading the store on the way: the kill range is laid out around it, so the kills fall into the
// same phases on a slow machine as on a fast one.
std::chrono::milliseconds StartUpTime() {
    TempDir scratch;
    std::vector<std::chrono::steady_clock::duration> runs;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        testing_support::RunGame("--headless --online --frames 1 --data-dir '" + scratch.Path() + "'");
        runs.push_back(std::chrono::steady_clock::now() - start);
    }
    std::sort(runs.begin(), runs.end());
    return std::chrono::duration_cast<std::chrono::milliseconds>(runs[1]);
}

TEST(KillStormTest, EveryKillLeavesTheCoinsAddingUp) {
    std::random_device entropy;
    const uint64_t seed = EnvNumber("QUORVALE_KILL_SEED", (uint64_t(entropy()) << 32) | entropy());
    const int kills = static_cast<int>(EnvNumber("QUORVALE_KILLS", 200));
    // From the process start to a few hundred milliseconds past the first frame: the sanitized
    // binary plays some fifty seconds of game time a second, so that is the loading of the
    // binary, opening the store, the boot, the title and up to about fifteen seconds of play,
    // whose item and coin changes are flushed frame by frame.
    const int startUp = static_cast<int>(StartUpTime().count());
    // The earliest kill scales with the start-up too: an optimised binary is up in a few
    // milliseconds, and a fixed floor would leave its start-up without a single kill.
    const int earliest = std::max(1, startUp / 10);
    std::uniform_int_distribution<int> delayMs(earliest, startUp + 300);
    std::printf(
        "kill storm: %d kills %d-%d ms after the start (start-up %d ms), seed %llu "
        "(QUORVALE_KILL_SEED=%llu replays it)\n",
        kills, earliest, startUp + 300, startUp, static_cast<unsigned long long>(seed),
        static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    std::mt19937_64 rng(seed);

    TempDir data, logs;
    const std::string store = data.File("prefs.sqlite3");
    const std::string log = logs.File("run.log");
    std::string why;
    ASSERT_TRUE(SeedSave(data.Path(), why)) << why;
    StoreFigures last;
    ASSERT_TRUE(ReadStore(store, last, why)) << why;
    ASSERT_EQ(last.coins, 1000);
    ASSERT_EQ(last.total, 1000);
    int unchanged = 0, flushed = 0, coinsMoved = 0;

    for (int k = 0; k < kills; ++k) {
        const int delay = delayMs(rng);
        const std::string runSeed = std::to_string(rng() % 1000000);
        SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(delay) + " ms, storm seed " +
                     std::to_string(seed));

        const auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            execl(QUORVALE_BINARY, QUORVALE_BINARY, "--headless", "--online", "--autoplay", "--seconds",
                  "100000", "--seed", runSeed.c_str(), "--data-dir", data.Path().c_str(), "--clock", kClock,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_until(start + std::chrono::milliseconds(delay));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the run ended before it was killed:\n"
            << Tail(testing_support::ReadFile(log));

        StoreFigures now;
        ASSERT_TRUE(ReadStore(store, now, why)) << why;
        ASSERT_EQ(StrayStoreFiles(data.Path()), "") << "the game moved its own store aside";
        ASSERT_TRUE(now.hasRecords) << "the coin texts are gone";
        ASSERT_NEAR(now.coins + now.PaidSum(), now.total, 0.5)
            << "coins " << now.coins << " + paid " << now.PaidSum() << " != total earned " << now.total;
        ASSERT_GE(now.total, last.total) << "the total earned went back";
        for (const auto& [key, paid] : last.paid) {
            auto it = now.paid.find(key);
            ASSERT_TRUE(it != now.paid.end())
                << "the record of facility " << key.first << "/" << key.second << " is gone";
            ASSERT_GE(it->second, paid) << "facility " << key.first << "/" << key.second << " lost a payment";
        }

        if (now.rows == last.rows)
            ++unchanged;
        else if (now.total == last.total && now.paid == last.paid && now.coins == last.coins)
            ++flushed;
        else
            ++coinsMoved;
        last = now;
    }
    std::printf(
        "kill storm: %d kills before the run stored anything, %d after flushes without coin changes, "
        "%d after coins or payments were stored; at the end coins %.0f + paid %.0f = total %.0f\n",
        unchanged, flushed, coinsMoved, last.coins, last.PaidSum(), last.total);

    // The game reads back what this test read from the file.
    const std::string dump = logs.File("state.json");
    auto r = testing_support::RunGame("--headless --online --seconds 3 --data-dir '" + data.Path() +
                                      "' --clock " + kClock + " --dump-state '" + dump + "'");
    ASSERT_EQ(r.status, 0);
    const nlohmann::json s = nlohmann::json::parse(testing_support::ReadFile(dump), nullptr, false);
    ASSERT_TRUE(s.is_object());
    double dumpPaid = 0;
    for (const auto& o : s["objects"]) dumpPaid += o["paid"].get<double>();
    EXPECT_NEAR(s["coins"].get<double>(), last.coins, 0.5);
    EXPECT_NEAR(s["totalCoins"].get<double>(), last.total, 0.5);
    EXPECT_NEAR(dumpPaid, last.PaidSum(), 0.5);

    // The kills must have reached the phases they are meant for.
    EXPECT_GT(unchanged, 0) << "no kill fell into the start-up";
    EXPECT_GT(flushed + coinsMoved, kills / 4) << "too few kills came after the runs had stored something";
    EXPECT_GT(coinsMoved, 0) << "no run got far enough to move coins";
    EXPECT_GT(last.PaidSum(), 0) << "no run paid into a floor";
}
