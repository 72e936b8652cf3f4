// Damaged values in a real store file, then a launch of the game: what could not be read is kept
// aside under a key of its own, the player is told, and the game plays on with what could be read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "persistence/DamagedRecord.h"
#include "persistence/JsonSaveData.h"
#include "persistence/UserData.h"
#include "platform/TempDir.h"
#include "support/RunProgram.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunGame;

// The store file of a data directory, opened beside the game (never while it runs).
class StoreFile {
  public:
    explicit StoreFile(const std::string& dir) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed. Close also sets it to null, which is how IsOpen reports the failure.
        if (sqlite3_open((dir + "/prefs.sqlite3").c_str(), &_db) != SQLITE_OK) Close();
    }
    // Closing here lets a test write through a temporary StoreFile and launch the game in the next
    // statement, with the file already released.
    ~StoreFile() { Close(); }
    bool IsOpen() const { return _db != nullptr; }

    // The type column holds 2 for a text and 0 for an integer; the readers below select by the
    // same numbers.
    void SetText(const std::string& key, const std::string& text) { Set(key, 2, text); }
    void SetInt(const std::string& key, int v) { Set(key, 0, v); }

    // Returns none when the key is absent or holds another kind of value, so a value stored with
    // the wrong type does not pass as an integer.
    std::optional<int> Int(const std::string& key) {
        sqlite3_stmt* st = nullptr;
        std::optional<int> out;
        sqlite3_prepare_v2(_db, "SELECT value FROM prefs WHERE key = ?1 AND type = 0", -1, &st, nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key. Parameters count from 1, but
        // the result columns read below count from 0.
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return out;
    }

    // The text under key; none when absent or of another kind.
    std::optional<std::string> Text(const std::string& key) {
        sqlite3_stmt* st = nullptr;
        std::optional<std::string> out;
        sqlite3_prepare_v2(_db, "SELECT value FROM prefs WHERE key = ?1 AND type = 2", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // The length comes from SQLite, not from a terminator, so a zero byte within the text
            // does not shorten it. It is asked for after the text, so that it counts the bytes of
            // that form.
            out = std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
        return out;
    }

  private:
    void Set(const std::string& key, int type, const std::variant<int, std::string>& v) {
        sqlite3_stmt* st = nullptr;
        // A failed ASSERT leaves only this function: the binds below are skipped, and the calling
        // test goes on with the failure recorded.
        ASSERT_EQ(sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, type);
        if (const int* i = std::get_if<int>(&v))
            sqlite3_bind_int(st, 3, *i);
        else
            sqlite3_bind_text(st, 3, std::get<std::string>(v).c_str(), -1, SQLITE_TRANSIENT);
        // A statement that writes returns no rows, so success is SQLITE_DONE and not SQLITE_ROW.
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    void Close() {
        if (_db) sqlite3_close(_db);
        // Makes a second call harmless, as happens when opening failed and the destructor runs
        // later.
        _db = nullptr;
    }
    sqlite3* _db = nullptr;
};

// A fixed start time keeps the results independent of the day on which the tests run.
const std::string kClock = " --clock 2026-12-23T09:00:00";

// A launch of a few seconds; its state dump, or null when the run failed.
nlohmann::json Launch(const TempDir& dir, const std::string& extra = " --seconds 3") {
    const std::string dump = dir.File("state.json");
    auto r = RunGame("--headless --online --data-dir '" + dir.Path() + "' --dump-state '" + dump + "'" +
                     kClock + extra);
    EXPECT_EQ(r.status, 0) << r.out;
    // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a value, so
    // a failed run is turned into null by hand.
    if (r.status != 0) return nullptr;
    // With exceptions off, an unreadable dump gives a discarded value. Like null it is not an
    // object, so the caller's is_object check catches both.
    return nlohmann::json::parse(ReadFile(dump), nullptr, false);
}

// A data directory holding the save of a short first play (played once per test process, then
// copied).
void FirstPlay(const TempDir& dir) {
    static TempDir seed;
    static bool played = false;
    if (!played) {
        ASSERT_TRUE(Launch(seed).is_object());
        // Set only after a launch that worked, so a failed first play is tried again by the next
        // test.
        played = true;
    }
    // Matching by the start of the name also takes along any companion files SQLite keeps beside
    // the database, while the seed's state.json stays behind.
    for (const auto& f : std::filesystem::directory_iterator(seed.Path()))
        if (f.path().filename().string().rfind("prefs.sqlite3", 0) == 0)
            std::filesystem::copy_file(f.path(), std::filesystem::path(dir.Path()) / f.path().filename());
    StoreFile store(dir.Path());
    ASSERT_TRUE(store.IsOpen());
    // Opening creates a missing file, so IsOpen alone would not show that the copy worked. The
    // save must be there before a test can damage it.
    ASSERT_TRUE(store.Text("SaveDataJson").has_value());
}

// Finds the facility's object with ID 0, or null. The pointer leads into dump and is valid only as
// long as dump is.
const nlohmann::json* Object(const nlohmann::json& dump, const std::string& facility) {
    for (const auto& o : dump["objects"])
        if (o["facility"] == facility && o["id"] == 0) return &o;
    return nullptr;
}

TEST(DamagedSaveLaunchTest, ADamagedFacilityDocumentIsKeptAsideAndThePlayerTold) {
    const std::string doc = R"({"ObjRlsSaveData":[{"FacilityID":2000,"ID":0,"Paid":15,"ItemCount":0}]})";
    // Covers text that is no JSON as well as valid JSON of the wrong shape. The cut at 40
    // characters ends inside the name of the second member, just after FacilityID 2000.
    const std::string damaged[] = {
        "", "[]", "null", "42", R"({"ObjRlsSaveData":{}})", doc.substr(0, 40), "\x01\x02garbage"};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        TempDir dir;
        FirstPlay(dir);
        StoreFile(dir.Path()).SetText("SaveDataJson", text);

        const nlohmann::json dump = Launch(dir);
        ASSERT_TRUE(dump.is_object());
        // The default ? matches neither the message nor an empty string, so a dump without this
        // member fails here and in the later check for no message.
        EXPECT_EQ(dump.value("systemMessage", "?"), DamagedRecord::PlayerMessage);
        EXPECT_EQ(dump["state"], "Title");  // the game went on

        StoreFile store(dir.Path());
        EXPECT_EQ(store.Text("SaveDataJson.damaged.1"), text);
        // A single damaged value must leave a single copy.
        EXPECT_FALSE(store.Text("SaveDataJson.damaged.2").has_value());
        // The document the game went on with replaced the damaged one only once the copy was kept.
        EXPECT_NE(store.Text("SaveDataJson"), text);

        // A later launch finds nothing wrong and keeps the copy.
        const nlohmann::json again = Launch(dir);
        ASSERT_TRUE(again.is_object());
        EXPECT_EQ(again.value("systemMessage", "?"), "");
        EXPECT_EQ(StoreFile(dir.Path()).Text("SaveDataJson.damaged.1"), text);
    }
}

// The middle record has a text where Paid should be a number. The records around it must still
// load, while the copy kept aside is the whole document, not just the bad record.
TEST(DamagedSaveLaunchTest, RecordsThatReadSurviveABadOneInTheDocument) {
    TempDir dir;
    FirstPlay(dir);
    const std::string text = R"({"ObjRlsSaveData":[{"FacilityID":1000,"ID":0,"Paid":0,"ItemCount":2},)"
                             R"({"FacilityID":3000,"ID":0,"Paid":"fifty","ItemCount":1},)"
                             R"({"FacilityID":2000,"ID":0,"Paid":15,"ItemCount":0}]})";
    {
        // The block closes the store before Launch starts the game on the same file.
        StoreFile store(dir.Path());
        store.SetText("SaveDataJson", text);
        store.SetText("User+Data_Score", "15");
    }
    const nlohmann::json dump = Launch(dir);
    ASSERT_TRUE(dump.is_object());
    const nlohmann::json* stand = Object(dump, "EggGreanStand");
    ASSERT_NE(stand, nullptr);
    // The record with 15 paid comes after the bad one, so this shows that reading went on past it.
    EXPECT_EQ((*stand)["paid"], 15);
    EXPECT_EQ(dump.value("systemMessage", "?"), DamagedRecord::PlayerMessage);
    EXPECT_EQ(StoreFile(dir.Path()).Text("SaveDataJson.damaged.1"), text);
}

// The texts fail in different ways: no number at all, a number with a tail that must not pass as
// 12, a negative amount, and values that are not finite. 1e39 belongs to the last group, being too
// large for a float.
TEST(DamagedSaveLaunchTest, ADamagedCoinTextIsKeptAsideAndTheDumpHoldsNumbers) {
    for (const char* text : {"abc", "NaN", "12abc", "-5", "Infinity", "1e39"}) {
        SCOPED_TRACE(text);
        TempDir dir;
        FirstPlay(dir);
        StoreFile(dir.Path()).SetText("User+Data_CoinStr", text);

        const nlohmann::json dump = Launch(dir);
        ASSERT_TRUE(dump.is_object());
        EXPECT_EQ(dump.value("systemMessage", "?"), DamagedRecord::PlayerMessage);
        // JSON has no form for NaN or infinity, so a number here also means a finite one.
        EXPECT_TRUE(dump["coins"].is_number());
        EXPECT_EQ(dump["coins"], 0.0);
        EXPECT_TRUE(dump["totalCoins"].is_number());

        StoreFile store(dir.Path());
        EXPECT_EQ(store.Text("User+Data_CoinStr.damaged.1"), text);
        // Play restarts from 0 coins and that is stored under the usual key; the unreadable text
        // survives only in the copy.
        EXPECT_EQ(store.Text("User+Data_CoinStr"), "0");
    }
}

// The stored total of 10 is less than the 50 coins held plus the 15 already paid, so it becomes
// 65, both in the running game and in the store.
TEST(DamagedSaveLaunchTest, ATotalBelowCoinsAndPaidIsRaisedToTheirSum) {
    TempDir dir;
    FirstPlay(dir);
    {
        StoreFile store(dir.Path());
        store.SetText("SaveDataJson",
                      R"({"ObjRlsSaveData":[{"FacilityID":2000,"ID":0,"Paid":15,"ItemCount":0}]})");
        store.SetText("User+Data_CoinStr", "50");
        store.SetText("User+Data_Score", "10");
    }
    const nlohmann::json dump = Launch(dir);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["coins"], 50.0);
    EXPECT_EQ(dump["totalCoins"], 65.0);
    EXPECT_EQ(dump.value("systemMessage", "?"), "");  // nothing of the player's was lost
    EXPECT_EQ(StoreFile(dir.Path()).Text("User+Data_Score"), "65");
}

// Every stored integer at the ends of its range, read by a sanitizer build of the game that
// plays for a while on it and starts again on what it wrote: none may overflow or index out.
TEST(DamagedSaveLaunchTest, ExtremeStoredIntegersNeitherAbortNorLeaveTheirRanges) {
    const char* intKeys[] = {
        "User+Data_StageID",
        "User+Data_StageDispOffset",
        "User+Data_BonusProgress",
        "User+Data_SaveStageID",
        "User+Data_SkinID",
        "User+Data_NextUnlockSkinID",
        "User+Data_GamePlayMode",
        "User+Data_IsSoundActive",
        "User+Data_IsVibrationActive",
        "User+Data_IsGetWelcomeBonus",
        "User+Data_EndTutorialIDList_1",
        "User+LoginBonus_LoginCnt",
        "SC_Session",
        "SC_DaySession",
        "SC_lastYear",
        "SC_lastMonth",
        "SC_lastDay",
    };
    for (const int v : {INT_MIN, INT_MAX, -1, 0}) {
        SCOPED_TRACE(v);
        TempDir dir;
        FirstPlay(dir);
        {
            StoreFile store(dir.Path());
            for (const char* key : intKeys) store.SetInt(key, v);
            const std::string n = std::to_string(v);
            store.SetText("User+Data_CanUnlockSkinIDList_key", n);
            store.SetText("User+Data_ReleaseIDList_key", n + "," + n);
            // This list names 1, the same number that ends the key User+Data_EndTutorialIDList_1
            // set above.
            store.SetText("User+Data_EndTutorialIDList_key", "1");
            store.SetText("User+Mission_DailyMissionProgress_key", n + "," + n + "," + n + "," + n);
            // The shop's own records and one of a kind no shop has, every member at v.
            std::string doc = R"({"ObjRlsSaveData":[)";
            for (const std::string& fac :
                 {std::string("1000"), std::string("2000"), std::string("3000"), std::string("4000"), n}) {
                // The text ends in [ before the first record and in } after each one, so a comma
                // goes only between records.
                if (doc.back() == '}') doc += ',';
                // The four fixed facilities keep ID 0, so their extreme amounts land on records
                // the shop looks up; the fifth takes v as both facility and ID.
                doc += R"({"FacilityID":)" + fac + R"(,"ID":)" + (fac == n ? n : "0") + R"(,"Paid":)" + n +
                       R"(,"ItemCount":)" + n + "}";
            }
            store.SetText("SaveDataJson", doc + "]}");
        }
        // The second launch starts from what the first one stored, so a bad value written back
        // would show up there.
        for (int launch = 0; launch < 2; ++launch) {
            SCOPED_TRACE(launch);
            const nlohmann::json dump = Launch(dir, " --seconds 15 --autoplay");
            ASSERT_TRUE(dump.is_object());
            EXPECT_TRUE(dump["coins"].is_number());
            for (const auto& o : dump["objects"]) {
                for (const char* field : {"paid", "itemCount"}) {
                    // Read as 64 bits, so that a value outside the int range is compared as it is
                    // and cannot wrap into the allowed one.
                    EXPECT_GE(o[field].get<int64_t>(), 0) << o.dump();
                    EXPECT_LE(o[field].get<int64_t>(), JsonSaveData::MaxAmount) << o.dump();
                }
            }
            // Opened after the game has ended and closed at the end of this pass, before the next
            // launch.
            StoreFile store(dir.Path());
            const std::optional<int> stage = store.Int("User+Data_StageID");
            ASSERT_TRUE(stage.has_value());
            // Even INT_MIN or INT_MAX in the store must have been brought into this range and
            // written back as an integer.
            EXPECT_GE(*stage, 0);
            EXPECT_LE(*stage, User::Data::MaxStageID);
        }
    }
}

}  // namespace
