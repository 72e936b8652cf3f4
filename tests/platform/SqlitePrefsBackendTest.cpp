/*
 * Tests a preferences store kept in a SQLite database with a write-ahead log and two save journals
 * beside it. Tests set values through Prefs, save, then open a new store over the same path or
 * read the file with a separate SQLite connection. Save can return before the store's thread has
 * put the rows into the database, so direct readers first call WaitUntilWritten or close the store
 * by installing null, which also folds the log and removes the journals. The installed store,
 * clock, log capture and last problem are process-wide, and the fixture resets them around each
 * test.
 */
#include "platform/SqlitePrefsBackend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SaveJournal.h"
#include "platform/TempDir.h"
#include "support/Files.h"

using platform::Prefs;
using platform::SqlitePrefsBackend;

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// "k3", "s3": built by appending (GCC 12 reads `"k" + std::string` as an overlapping copy).
std::string Key(char kind, int k) {
    std::string key(1, kind);
    key += std::to_string(k);
    return key;
}

// The default VFS with writes into database files failing on demand: commits (which write only
// the log) go on while every fold (which writes the file) fails, as on a failing disk.
struct FoldBreakingVfs {
    // SQLite hands back a sqlite3_file pointer that is cast to this type, so `base` must stay the
    // first member.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool mainDb;
    };
    // These are static because the callbacks are plain function pointers and cannot carry an
    // object. It also keeps the tables alive for a store that is closed after the object is gone,
    // as happens when TearDown closes the last store of the failing-fold test.
    static inline sqlite3_vfs* inner = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods io{};
    // Atomic because the test switches it while the store's thread may be writing.
    static inline std::atomic<bool> failWrites{false};

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        // The wrapped VFS's file object lives in the same allocation, directly behind this struct;
        // szOsFile is enlarged to make room for it.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until
        // the inner open has succeeded.
        file->base.pMethods = nullptr;
        const int rc = inner->xOpen(inner, name, file->real, flags, outFlags);
        if (rc == SQLITE_OK) file->base.pMethods = &io;
        return rc;
    }

    // Registered as the default for the life of the object.
    FoldBreakingVfs() {
        // This must come before the registration below. Afterwards the default would be this VFS
        // itself, and its calls would go round in circles.
        inner = sqlite3_vfs_find(nullptr);
        // Copying takes over the methods that are not replaced, such as deleting files and
        // checking that they exist.
        vfs = *inner;
        vfs.zName = "fold-breaking";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + inner->szOsFile;
        vfs.xOpen = &Open;
        // Version 3 tells SQLite that the shared-memory methods, which the write-ahead log uses,
        // and the fetch methods are filled in.
        io.iVersion = 3;
        io.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        io.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            return Real(f)->pMethods->xRead(Real(f), p, n, at);
        };
        io.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            // Writes to the log and other side files still pass, so a commit succeeds while
            // copying its pages into the database fails.
            if (reinterpret_cast<File*>(f)->mainDb && failWrites.load()) return SQLITE_IOERR_WRITE;
            return Real(f)->pMethods->xWrite(Real(f), p, n, at);
        };
        io.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return Real(f)->pMethods->xTruncate(Real(f), n);
        };
        io.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        io.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return Real(f)->pMethods->xFileSize(Real(f), n);
        };
        io.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        io.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        io.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        io.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        io.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
        };
        io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        io.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        io.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
        io.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), at, n, out);
        };
        io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), at, p);
        };
        // The 1 makes this the default, so it catches stores that open their file without naming a
        // VFS.
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FoldBreakingVfs() {
        failWrites = false;
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(inner, 1);
    }
};

class SqlitePrefsBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Clock::Install(&clock);
        platform::Debug::SetCapture(true);
        platform::Debug::ClearCaptured();
        Prefs::ClearProblem();
        path = dir.File(SqlitePrefsBackend::FileName);
    }
    void TearDown() override {
        // The store goes first, while the clock and the log capture it may use during closing are
        // still there. The temporary folder is a member and is removed later still.
        Prefs::Install(nullptr);
        platform::Clock::Install(nullptr);
        platform::Debug::SetCapture(false);
    }
    SqlitePrefsBackend* Open() {
        // The new store is constructed while the previous one is still installed. Tests that need
        // the old one fully closed first install null themselves.
        auto backend = std::make_unique<SqlitePrefsBackend>(path);
        // Prefs takes ownership, so the returned pointer is good only until the next Install.
        SqlitePrefsBackend* raw = backend.get();
        Prefs::Install(std::move(backend));
        return raw;
    }

    // One flush of three rows of a page each; `n` picks the texts. It is committed into the file
    // on its own, as when the store's thread keeps up with the saves.
    static bool FlushPages(int n) {
        // Two values of 3,000 bytes do not fit on one 4,096-byte page. The letter moves on with
        // `n`, so consecutive flushes change all three rows: n = 25 writes "z", "a" and "b".
        for (int k = 0; k < 3; ++k)
            Prefs::SetString(Key('t', k), std::string(3000, static_cast<char>('a' + (n + k) % 26)));
        const bool saved = Prefs::Save();
        // The cast relies on a SqlitePrefsBackend being installed, so call Open first.
        static_cast<SqlitePrefsBackend*>(Prefs::Backend())->WaitUntilWritten();
        return saved;
    }
    size_t LogSize() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path + "-wal", ec);
        // A missing log counts as empty; the error_code overload keeps file_size from throwing.
        return ec ? 0 : static_cast<size_t>(size);
    }
    // An empty fragment is found in any text, so CountErrors("") counts all captured errors.
    static size_t CountErrors(std::string_view fragment) {
        const auto& lines = platform::Debug::Captured();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const platform::LogLine& l) {
            return l.level == platform::LogLevel::Error && l.text.find(fragment) != std::string::npos;
        }));
    }

    // The fixed time makes file names predictable: 1700000000 seconds gives the stamp
    // 20231114-221320 that the moved-aside test expects.
    platform::FakeClock clock{1700000000, 0};
    TempDir dir;
    std::string path;
};

TEST_F(SqlitePrefsBackendTest, ValuesComeBackIdenticalFromTheFile) {
    const std::string awkwardKey = "x'); DROP TABLE prefs; --";
    const std::string binary("a\0b\xff", 4);
    Open();
    // The smallest int has to be written this way, because 2147483648 does not fit an int before
    // the minus is applied.
    Prefs::SetInt("int", -2147483647 - 1);
    Prefs::SetFloat("float", 0.1f);
    // SQLite turns a NaN bound as a real into NULL, so getting it back takes care on the store's
    // side.
    Prefs::SetFloat("nan", std::nanf(""));
    Prefs::SetFloat("inf", -INFINITY);
    Prefs::SetFloat("negzero", -0.0f);
    Prefs::SetString("text", "コイン \"quoted\"\n");
    Prefs::SetString(awkwardKey, binary);
    Prefs::SetString("empty", "");
    Prefs::SetInt("gone", 1);
    ASSERT_TRUE(Prefs::Save());
    // The key is saved once before it is deleted, so the second save has to remove a row that
    // already exists.
    Prefs::DeleteKey("gone");
    ASSERT_TRUE(Prefs::Save());

    Open();  // a new store over the same file
    EXPECT_EQ(Prefs::GetInt("int"), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetFloat("float"), 0.1f);
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetFloat("inf"), -INFINITY);
    // -0.0f compares equal to 0.0f; only the sign bit tells them apart.
    EXPECT_TRUE(std::signbit(Prefs::GetFloat("negzero")));
    EXPECT_EQ(Prefs::GetString("text"), "コイン \"quoted\"\n");
    EXPECT_EQ(Prefs::GetString(awkwardKey), binary);
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::KindOf("float"), platform::PrefsKind::Float);
    EXPECT_TRUE(Prefs::LastProblem().empty());
}

TEST_F(SqlitePrefsBackendTest, FileHasTheDocumentedTableAndJournal) {
    SqlitePrefsBackend* store = Open();
    Prefs::SetInt("i", 5);
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetString("s", "t");
    ASSERT_TRUE(Prefs::Save());
    // The connection below sees only what is committed to the database, not what is still just in
    // a save journal.
    store->WaitUntilWritten();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT key, type, typeof(value) FROM prefs ORDER BY key", -1, &st, nullptr),
        SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + ":" +
                       std::to_string(sqlite3_column_int(st, 1)) + ":" +
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    }
    sqlite3_finalize(st);
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // WAL mode is recorded in the database file, so a separate connection reports it too.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The type column holds 0 for int, 1 for float and 2 for string, and the values use SQLite's
    // matching storage classes.
    EXPECT_EQ(rows, (std::vector<std::string>{"f:1:real", "i:0:integer", "s:2:text"}));
}

// A file that is not a readable database is moved aside untouched and a fresh store starts.
TEST_F(SqlitePrefsBackendTest, DamagedFilesAreMovedAsideAndANewStoreStarts) {
    struct Case {
        const char* name;
        bool truncate;
    };
    for (const Case c : {Case{"foreign", false}, Case{"truncated", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        if (c.truncate) {
            Open();
            // About 40,000 bytes of values spread over many pages, so cutting the file in half
            // loses pages the database refers to.
            for (int i = 0; i < 200; ++i) Prefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
            ASSERT_TRUE(Prefs::Save());
            Prefs::Install(nullptr);  // closes and checkpoints the file
            std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        } else {
            WriteFile(path, "this is not a database, it is someone's notes\n");
        }
        const std::string before = ReadFile(path);
        // A file from an earlier accident with the same time stamp must survive too.
        const std::string earlier = path + ".corrupt-20231114-221320";
        WriteFile(earlier, "older");

        Prefs::ClearProblem();
        SqlitePrefsBackend* backend = Open();
        ASSERT_FALSE(backend->MovedAsidePath().empty());
        EXPECT_NE(backend->MovedAsidePath(), earlier);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(backend->MovedAsidePath().rfind(path + ".corrupt-20231114-221320", 0), 0u);
        EXPECT_EQ(ReadFile(backend->MovedAsidePath()), before);
        EXPECT_EQ(ReadFile(earlier), "older");
        EXPECT_NE(Prefs::LastProblem().find("kept aside"), std::string::npos) << Prefs::LastProblem();
        EXPECT_TRUE(platform::Debug::Contains("damaged", platform::LogLevel::Error));

        EXPECT_TRUE(backend->IsWritable());
        Prefs::SetInt("fresh", 1);
        ASSERT_TRUE(Prefs::Save());
        Open();
        EXPECT_EQ(Prefs::GetInt("fresh"), 1);
        EXPECT_TRUE(Prefs::LastProblem().find("kept aside") !=
                    std::string::npos);  // still there for a later message
    }
}

TEST_F(SqlitePrefsBackendTest, AStoreThatCannotBeWrittenIsReportedAndPlayGoesOnInMemory) {
    // A regular file in place of the parent folder makes opening fail even for root, whom missing
    // permissions would not stop.
    WriteFile(dir.File("blocker"), "a file where the data directory should be");
    path = dir.File("blocker/prefs.sqlite3");
    std::vector<std::string> told;
    // Added before Open, because the problem is reported while the store is being opened.
    const auto token = Prefs::OnProblem.Add([&](std::string text) { told.push_back(text); });
    SqlitePrefsBackend* backend = Open();
    EXPECT_FALSE(backend->IsWritable());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("will not be kept"), std::string::npos);
    EXPECT_TRUE(platform::Debug::Contains("memory", platform::LogLevel::Error));

    Prefs::SetInt("coins", 3);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("coins"), 3);
    EXPECT_EQ(told.size(), 1u);  // told once, not at every save
    // The handler refers to the local `told`, so it must be gone before this test returns.
    Prefs::OnProblem.Remove(token);
}

TEST_F(SqlitePrefsBackendTest, EntriesOfUnknownShapeReadAsAbsentAndStayInTheFile) {
    Open();
    Prefs::SetInt("good", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Install(nullptr);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // An unknown type number, a text under the int type, and an integer beyond 32 bits
    // (99999999999 against a limit of 2147483647).
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('wrongtype', 7, 1);"
                           "INSERT INTO prefs VALUES('textint', 0, 'abc');"
                           "INSERT INTO prefs VALUES('huge', 0, 99999999999);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    SqlitePrefsBackend* store = Open();
    EXPECT_EQ(Prefs::GetInt("good"), 1);
    EXPECT_FALSE(Prefs::HasKey("wrongtype"));
    EXPECT_FALSE(Prefs::HasKey("textint"));
    EXPECT_FALSE(Prefs::HasKey("huge"));
    Prefs::SetInt("other", 2);
    ASSERT_TRUE(Prefs::Save());
    store->WaitUntilWritten();
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr);
    sqlite3_step(st);
    // Five rows are "good", "other" and the three odd ones. A save that rewrote the table from
    // memory would leave two.
    EXPECT_EQ(sqlite3_column_int(st, 0), 5);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Flushes far faster than a fold can keep up with (thousands of frames a second) still keep the
// log bounded; closing folds it away.
TEST_F(SqlitePrefsBackendTest, TheLogStaysBoundedUnderFastFlushesAndIsFoldedAwayOnClose) {
    Open();
    size_t peak = 0, journalPeak = 0;
    constexpr int kFlushes = 3000;  // about 12,000 frames of log, 27 MB of journal records
    for (int n = 0; n < kFlushes; ++n) {
        ASSERT_TRUE(FlushPages(n));
        // Measured after each flush, since the log may shrink again and its final size would hide
        // the peak.
        peak = std::max(peak, LogSize());
        // This file_size throws if the file is missing, so both journals have to exist from the
        // first flush on.
        for (const char* journal : {"-saves0", "-saves1"})
            journalPeak = std::max(journalPeak, static_cast<size_t>(std::filesystem::file_size(path + journal)));
    }
    // At most 4,000 frames of 4,120 bytes and one more flush.
    EXPECT_LE(peak, size_t{4010} * 4120 + 32);
    // Guards against the bound holding merely because no log was found.
    EXPECT_GT(peak, 0u);
    // The journals take turns: neither grows much past 64 kB and a flush.
    EXPECT_LE(journalPeak, size_t{80} * 1024);
    Prefs::Install(nullptr);
    EXPECT_EQ(LogSize(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path + "-saves0"));
    Open();
    // The last flush has n = 2999, and 2999 % 26 is 9, so the text is all "j".
    EXPECT_EQ(Prefs::GetString(Key('t', 0)), std::string(3000, static_cast<char>('a' + (kFlushes - 1) % 26)));
    EXPECT_EQ(CountErrors(""), 0u);
}

// A fold that fails is told once, saves go on meanwhile, and a later fold catches up.
TEST_F(SqlitePrefsBackendTest, AFailingFoldIsToldOnceAndSavesGoOn) {
    // Declared before Open so that the store's files are opened through it.
    FoldBreakingVfs vfs;
    Open();
    // Switched on after opening, so that creating the database itself is not disturbed.
    FoldBreakingVfs::failWrites = true;
    int n = 0;
    for (; n < 1500; ++n) ASSERT_TRUE(FlushPages(n));  // past the thread's fold and the hard limit
    // The thread's failure is handed over at a later commit.
    for (int tries = 0; tries < 200 && CountErrors("could not be folded") == 0; ++tries, ++n) {
        usleep(1000);
        ASSERT_TRUE(FlushPages(n));
    }
    EXPECT_EQ(CountErrors("could not be folded"), 1u);
    const size_t grown = LogSize();

    FoldBreakingVfs::failWrites = false;
    for (const int end = n + 1500; n < end; ++n) ASSERT_TRUE(FlushPages(n));
    EXPECT_EQ(CountErrors("could not be folded"), 1u);
    EXPECT_TRUE(platform::Debug::Contains("folded into the file again", platform::LogLevel::Warning));
    // A failed fold is written to the error log but not raised as a problem, since the saves
    // themselves succeeded.
    EXPECT_TRUE(Prefs::LastProblem().empty()) << Prefs::LastProblem();
    // The log must have outgrown 1,000 frames, which shows that the folds really were being held
    // back.
    EXPECT_GT(grown, size_t{1000} * 4120);

    Prefs::Install(nullptr);
    Open();
    // The last flush ran with n - 1, and row 1 adds one to that, which gives n % 26.
    EXPECT_EQ(Prefs::GetString(Key('t', 1)), std::string(3000, static_cast<char>('a' + n % 26)));
}

// What a killed run leaves: saves in its journal that the file does not hold yet. The next start
// takes those past the file's last one, in order and without a gap, and writes them into it.
TEST_F(SqlitePrefsBackendTest, TheJournalsSavesPastTheFilesAreTakenAtTheNextStart) {
    Open();
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());  // the file now holds save 1
    Prefs::Install(nullptr);
    EXPECT_FALSE(std::filesystem::exists(path + "-saves0")) << "a quit leaves no journal";
    EXPECT_FALSE(std::filesystem::exists(path + "-saves1"));

    const auto save = [](const char* key, int32_t v, bool wipe = false) {
        platform::PrefsChanges c;
        c.DeleteAll = wipe;
        c.Entries[key] = v;
        return c;
    };
    {
        platform::SaveJournal older, newer;
        // The older saves are put in "-saves1" and the newer in "-saves0", so the right order has
        // to come from the sequence numbers and not from the file names.
        ASSERT_TRUE(older.Start(path + "-saves1"));
        // If this were applied again, "a" would read 100 instead of 1.
        ASSERT_TRUE(older.Append(1, save("a", 100)));  // in the file already: not taken again
        ASSERT_TRUE(older.Append(2, save("b", 2)));
        ASSERT_TRUE(newer.Start(path + "-saves0"));
        ASSERT_TRUE(newer.Append(3, save("c", 3)));
        // This record also wipes, so taking it by mistake would lose "a", "b" and "c" as well as
        // adding "d".
        ASSERT_TRUE(newer.Append(5, save("d", 5, true)));  // after a lost save 4: left out
    }
    Open();
    EXPECT_TRUE(Prefs::LastProblem().empty()) << Prefs::LastProblem();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    EXPECT_EQ(Prefs::GetInt("c"), 3);
    EXPECT_FALSE(Prefs::HasKey("d"));
    // The next save follows them.
    Prefs::SetInt("e", 6);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Install(nullptr);
    EXPECT_FALSE(std::filesystem::exists(path + "-saves0"));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Joins key and value of each row, so one string shows both which rows exist and what they
    // hold.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(key || value, ',') FROM (SELECT * FROM prefs ORDER BY key)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "a1,b2,c3,e6");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A journal without the store it belongs to is not laid over a new start, and a damaged store's
// journals go aside with it.
TEST_F(SqlitePrefsBackendTest, AJournalWithoutItsStoreIsKeptAside) {
    {
        platform::SaveJournal j;
        ASSERT_TRUE(j.Start(path + "-saves0"));
        platform::PrefsChanges c;
        c.Entries["coins"] = int32_t{99};
        // The journal is intact and starts at save 1; it is refused solely because there is no
        // database next to it.
        ASSERT_TRUE(j.Append(1, c));
    }
    Open();
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_NE(Prefs::LastProblem().find("kept aside"), std::string::npos) << Prefs::LastProblem();
    size_t aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        aside += e.path().filename().string().rfind(SqlitePrefsBackend::FileName + std::string("-saves0.stray-"), 0) == 0;
    EXPECT_EQ(aside, 1u);
    Prefs::Install(nullptr);

    // Damage the store; its (empty) journal goes with it.
    {
        platform::SaveJournal j;
        ASSERT_TRUE(j.Start(path + "-saves0"));
    }
    WriteFile(path, std::string(4096, 'z'));
    SqlitePrefsBackend* store = Open();
    ASSERT_FALSE(store->MovedAsidePath().empty());
    // The journal takes the damaged store's new name plus its own suffix, so the two can still be
    // matched.
    EXPECT_TRUE(std::filesystem::exists(store->MovedAsidePath() + "-saves0"));
}

// A process killed in the middle of its flushes leaves each flush whole or absent, and every
// flush that returned is there.
TEST_F(SqlitePrefsBackendTest, KilledWhileFlushingEachFlushIsWholeOrAbsent) {
    // Sixty numbers and sixty texts of 512 bytes fill several pages, so a flush that was only
    // partly kept would show as mixed generations.
    constexpr int kKeys = 60;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        int pipeFd[2];
        // The pipe carries the number of each finished save out of the child, which is killed
        // without warning.
        ASSERT_EQ(pipe(pipeFd), 0);
        // No store is open in the parent at this point. That matters because SQLite connections
        // must not be carried across a fork and the store's thread would not exist in the child.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFd[0]);
            Prefs::Install(std::make_unique<SqlitePrefsBackend>(path));
            for (int32_t gen = 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k) {
                    Prefs::SetInt(Key('k', k), gen);
                    Prefs::SetString(Key('s', k),
                                     std::string(512, static_cast<char>('a' + gen % 26)));
                }
                // The child leaves by _exit, which skips the test framework's teardown and exit
                // handlers inherited from the parent.
                if (!Prefs::Save()) _exit(2);
                // Reported only after Save has returned, so a number in the pipe stands for a save
                // that must survive.
                if (write(pipeFd[1], &gen, sizeof gen) != sizeof gen) _exit(3);
            }
        }
        // With its own write end still open, the parent would never see the end of the pipe, and
        // the draining loop below would hang.
        close(pipeFd[1]);
        int32_t lastDone = 0;
        // The last round runs on past the log's first folds (about 10 pages a flush).
        const int32_t stopAfter = round < 4 ? 5 + round * 7 : 400;
        while (lastDone < stopAfter) {
            ASSERT_EQ(read(pipeFd[0], &lastDone, sizeof lastDone), static_cast<ssize_t>(sizeof lastDone));
        }
        usleep(static_cast<useconds_t>(round * 700));  // land somewhere inside a later flush
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped nothing more can enter the pipe, so draining it afterwards
        // gives the final count.
        waitpid(child, &status, 0);
        // Flushes that finished while we slept are in the pipe.
        int32_t more = 0;
        while (read(pipeFd[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) lastDone = more;
        close(pipeFd[0]);
        // Tells the kill apart from the child's own exits with 2 or 3 after a failed save or pipe
        // write.
        ASSERT_TRUE(WIFSIGNALED(status));

        Open();
        EXPECT_TRUE(Prefs::LastProblem().empty()) << Prefs::LastProblem();
        const int32_t gen = Prefs::GetInt("k0");
        EXPECT_GE(gen, lastDone);
        // The kill can land after a save was kept but before its number was sent, so the file may
        // be one ahead, for example 13 when 12 was the last reported.
        EXPECT_LE(gen, lastDone + 1);
        const std::string text(512, static_cast<char>('a' + gen % 26));
        for (int k = 0; k < kKeys; ++k) {
            // All other keys must carry the generation read from "k0"; one that differs means a
            // flush was split.
            ASSERT_EQ(Prefs::GetInt(Key('k', k)), gen) << k;
            ASSERT_EQ(Prefs::GetString(Key('s', k)), text) << k;
        }
        // Closes the store before the next round deletes its files and forks again.
        Prefs::Install(nullptr);
    }
}

}  // namespace
