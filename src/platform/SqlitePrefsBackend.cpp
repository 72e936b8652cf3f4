#include "platform/SqlitePrefsBackend.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/StoreNotices.h"

namespace platform {
namespace {

constexpr int kSchemaVersion = 1;
constexpr size_t kMaxBytes = 500u * 1000u * 1000u;  // below SQLite's own limit of 1e9
// The fold thread folds the log into the file (and only then syncs) every this many pages, about
// 4 MB: a save of the shop writes two or three pages. The log is not cut back after a fold while
// it stays under the limit, since giving the space back and taking it again cost a metadata
// write every time; a disk that fills up gets it back at once (see Commit).
constexpr int kCheckpointPages = 1000;
// A fold copies what the log held when it began and the log starts over only once all of it is
// in the file; a fold that found a few commits landed meanwhile copies those too at once, and
// again (each is shorter) up to a few times.
constexpr int kFollowUpPages = 64;
constexpr int kFollowUps = 3;
// Commits faster than a fold can keep up with (a headless run at thousands of times real time)
// never give the log a moment to start over: past this size the thread folds again until at most
// kLastStepPages are left, the committing thread folds those (a short sync), and the log starts
// over at the next commit. About 8 MB.
constexpr int kHardLimitPages = 2 * kCheckpointPages;
constexpr int kLastStepPages = 128;
// The bound: here the committing thread waits out the thread's fold and folds all itself.
constexpr int kCapPages = 2 * kHardLimitPages;
// Room for a log a little past the hard limit (2,500 frames of 4,120 bytes), so such a log is
// written over in place when it starts over: cutting it back and growing it again would cost a
// journal commit of the file system in every sync. A log that keeps up stays at the size of one
// fold, about 4 MB.
constexpr const char* kJournalLimit = "PRAGMA journal_size_limit=10485760";
constexpr const char* kNewPageSize = "PRAGMA page_size=2048";
// A journal is left for the other past this size; the one left is started again once the file
// holds all it has, synced: one sync of the log per this many bytes of saves, about 90 flushes
// of the shop (20 s of play). The two stay small beside the log, on a disk that fills up too:
// they take their room as they grow (a journal started again holds its header alone), and a
// write that finds the disk full has the log give its room back first.
constexpr size_t kJournalTurnBytes = 64u * 1024u;
// A thread whose commits fail tries again this often, and at every new record.
constexpr auto kWriterRetry = std::chrono::milliseconds(200);
// How long the thread gathers records before it commits them, and how many bytes of them at most
// (some 40 saves of the shop); the list handed over has room for a few times that.
constexpr auto kWriterGather = std::chrono::milliseconds(2);
constexpr size_t kGatherBytes = 32u * 1024u;
constexpr size_t kQueueRoom = 128u * 1024u;

// What the player is told beyond the words every store shares (StoreNotices.h); the details
// (paths, SQLite's words) go to the log.
constexpr const char* kForeignNotice =
    "The save file was not this game's. It was kept aside and a new save was started.";
constexpr const char* kStaleNotice =
    "The newest part of your save cannot be read here: play goes on, but progress will not be kept.";
constexpr const char* kReadOnlyNotice =
    "The save folder is read-only: your progress is loaded, but new progress will not be kept.";

bool IsDamage(int rc) {
    // Extended codes carry the primary code in their low byte: 267 & 0xff is 11, which is
    // SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string DirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/a/b" gives "/a". A slash at position 0 needs its own case, since the substring before it
    // would be empty instead of the root.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Uses lstat, so a symbolic link whose target is gone still counts as a taken name.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Call this before the connection is closed: the message belongs to it and describes its latest
// call. Without a connection the general text for the code is used.
std::string ErrText(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg ? msg : sqlite3_errstr(rc);
}

std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + " " + b;
}

// Runs a statement without results; returns the SQLite code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A statement without results, prepared once: most commits are a row or three, and BEGIN and
// COMMIT need not be parsed again for each.
int StepOnce(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs a statement that answers with one text row.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // Copied at once, because finalizing the statement frees the column's text.
        out = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row is not an error: out keeps what it held before the call.
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

// Every row of a one-column query; the SQLite code of the end.
int QueryColumn(sqlite3* db, const char* sql, int column, std::vector<std::string>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, column);
        out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A path inside a file: URI, with the characters URIs give a meaning escaped.
std::string UriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            out += '%';
            // High half first, then low: a space is 0x20 and becomes %20. The loop variable is
            // unsigned so that bytes from 0x80 up do not give a negative index.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A write-ahead log begins with its magic number and format version (big-endian).
bool LooksLikeWal(const std::string& path) {
    unsigned char h[8] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // cannot look: leave it to SQLite
    const size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    // A file shorter than these eight bytes cannot hold a log header.
    if (n < sizeof h) return false;
    const uint32_t magic = (uint32_t{h[0]} << 24) | (uint32_t{h[1]} << 16) | (uint32_t{h[2]} << 8) | h[3];
    const uint32_t version = (uint32_t{h[4]} << 24) | (uint32_t{h[5]} << 16) | (uint32_t{h[6]} << 8) | h[7];
    return (magic == 0x377f0682u || magic == 0x377f0683u) && version == 3007000u;
}

// The two journals beside the store.
std::string JournalPath(const std::string& path, int k) {
    return path + SaveJournal::Suffix + static_cast<char>('0' + k);
}

std::string AsideName(const std::string& path, const char* why) {
    const DateTime now = Clock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year, now.Month, now.Day, now.Hour,
                  now.Minute, now.Second);
    const std::string base = path + "." + why + "-" + stamp;
    std::string target = base;
    for (int n = 1; Exists(target) || Exists(target + "-wal") || Exists(JournalPath(target, 0)) ||
                    Exists(JournalPath(target, 1));
         ++n)
        target = base + "-" + std::to_string(n);
    return target;
}

// A save's changes laid over those before it: the batch then holds what applying the two one
// after the other leaves. The values of `record` are moved out.
void MergeInto(PrefsChanges& batch, PrefsChanges& record) {
    if (record.DeleteAll) {
        batch.DeleteAll = true;
        batch.Entries.clear();
    }
    for (auto& [key, value] : record.Entries) batch.Entries.insert_or_assign(key, std::move(value));
}

// Keys and texts past this are refused, as SQLite would refuse them.
bool TooBig(const std::string& key, const std::optional<PrefsValue>& value) {
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return key.size() > kMaxBytes || (text && text->size() > kMaxBytes);
}

// Reads every entry; SQLITE_DONE when all rows were read.
int ReadRows(sqlite3* db, PrefsMap& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) {
            ++skipped;
            continue;
        }
        // The length comes from SQLite instead of a terminator, so a key with a zero byte inside
        // stays whole. It is asked for after the text, so it counts the bytes of that same UTF-8
        // form.
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        // The number is the variant index CommitOnce stored: 0 for a 32-bit integer, 1 for a
        // float, 2 for a string. The storage class is checked beside it, since the value column
        // has no declared type and accepts any of them.
        const int type = sqlite3_column_int(st, 1);
        const int storage = sqlite3_column_type(st, 2);
        if (type == 0 && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            // 2147483648 is one past the range and is skipped; a cast would have turned it into a
            // different number.
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                ++skipped;
                continue;
            }
            out.insert_or_assign(std::move(key), static_cast<int32_t>(v));
        } else if (type == 1 && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            out.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(st, 2)));
        } else if (type == 1 && storage == SQLITE_TEXT) {
            // NaN is kept as text: SQLite would turn it into NULL.
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            char* end = nullptr;
            const float f = t ? std::strtof(t, &end) : 0.0f;
            // The whole text must be a number: "nan" passes, while "" stops at its start and "1x"
            // leaves a rest.
            if (!t || end == t || *end != '\0') {
                ++skipped;
                continue;
            }
            out.insert_or_assign(std::move(key), f);
        } else if (type == 2 && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            const void* p = storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 2))
                                                   : sqlite3_column_blob(st, 2);
            const int n = sqlite3_column_bytes(st, 2);
            out.insert_or_assign(std::move(key),
                                 std::string(p ? static_cast<const char*>(p) : "", p ? n : 0));
        } else {
            ++skipped;  // an entry we cannot read counts as absent; it stays in the file
        }
    }
    sqlite3_finalize(st);
    if (skipped > 0) {
        Debug::LogWarning("prefs: " + std::to_string(skipped) +
                          " stored entries could not be read and are ignored");
    }
    // With any code but SQLITE_DONE, out may hold just the rows before the failure. Inspect
    // reports such a file as damaged or unreadable, and Load then drops the partial map.
    return rc;
}

// Copies the store and its log into a fresh scratch directory (the caller removes it).
bool CopyToScratch(const std::string& path, std::string& scratch) {
    std::error_code ec;
    std::string templ = (std::filesystem::temp_directory_path(ec) / "quorvale-read-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so templ holds the real directory
    // afterwards.
    if (ec || !mkdtemp(templ.data())) return false;
    scratch = templ;
    const std::string target = scratch + "/" + SqlitePrefsBackend::FileName;
    std::filesystem::copy_file(path, target, ec);
    // The log must sit beside the copy under the matching name, as that is how SQLite finds it.
    // Without it the copy would lack the saves not yet folded into the file.
    if (!ec && Exists(path + "-wal")) std::filesystem::copy_file(path + "-wal", target + "-wal", ec);
    if (ec) {
        // A half-made copy is removed here, because the caller cleans up only after success.
        std::filesystem::remove_all(scratch, ec);
        return false;
    }
    return true;
}

// A passive fold: copies what no reader still needs, never waits for or blocks a commit.
// SQLITE_BUSY when another fold is running (that one does the work).
int FoldPassive(sqlite3* db, int& log, int& done) {
    log = done = 0;
    return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
}

}  // namespace

// The fold thread. It has a connection of its own and touches only the file; what goes wrong is
// handed back for the committing thread to tell.
struct SqlitePrefsBackend::Folder {
    explicit Folder(std::string file) : path(std::move(file)) {
        thread = std::thread([this] { Run(); });
    }
    ~Folder() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    void Wake() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            wanted = true;
            busy.store(true, std::memory_order_relaxed);
        }
        wake.notify_one();
    }

    // What happened since the last call: false when nothing. `failure` is the last failure's
    // words, or "" when a fold succeeded after it.
    bool TakeNews(std::string& failure) {
        if (!news.load(std::memory_order_acquire)) return false;
        std::lock_guard<std::mutex> lock(mutex);
        failure.swap(lastFailure);
        lastFailure.clear();
        news.store(false, std::memory_order_relaxed);
        return true;
    }

    void Run() {
        sqlite3* db = nullptr;
        {
            // Connected at once, so that what the connection takes is taken as the store opens,
            // not at the first fold well into play. A failure here is met again, and told, then.
            std::lock_guard<std::mutex> hold(folding);
            std::string ignored;
            db = Connect(ignored);
        }
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return wanted || stop; });
            if (stop) break;
            wanted = false;
            lock.unlock();
            std::string why;
            {
                std::lock_guard<std::mutex> hold(folding);
                if (!db) db = Connect(why);
                if (db) Fold(db, why);
            }
            lock.lock();
            if (!wanted) busy.store(false, std::memory_order_release);
            if (why.empty() && !hadFailure) continue;
            hadFailure = !why.empty();
            lastFailure = why;
            news.store(true, std::memory_order_release);
        }
        lock.unlock();
        sqlite3_close_v2(db);
    }

    sqlite3* Connect(std::string& why) const {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            // Folds sync the log and then the file, as the committing connection's would.
            rc = Exec(db, "PRAGMA synchronous=NORMAL");
            // A first read opens the log.
            std::string version;
            if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA user_version", version);
        }
        if (rc == SQLITE_OK) return db;
        why = ErrText(db, rc);
        sqlite3_close_v2(db);
        return nullptr;
    }

    void Fold(sqlite3* db, std::string& why) {
        int log = 0, done = 0;
        int rc = FoldPassive(db, log, done);
        // The fold copied the log as it was when it began; commits may have landed since.
        for (int again = 0; again < kFollowUps && rc == SQLITE_OK; ++again) {
            const int now = logPages.load(std::memory_order_relaxed);
            if (now <= done || now - done > kFollowUpPages) break;
            rc = FoldPassive(db, log, done);
        }
        if (rc == SQLITE_OK) foldedTo.store(done, std::memory_order_relaxed);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) why = ErrText(db, rc);
    }

    std::string path;
    std::mutex mutex;  // guards wanted, stop, lastFailure, hadFailure
    std::condition_variable wake;
    bool wanted = false;
    bool stop = false;
    std::string lastFailure;
    bool hadFailure = false;
    std::atomic<bool> news{false};
    std::atomic<bool> busy{false};  // woken and not done yet
    std::atomic<int> foldedTo{0};   // log frames in the file after the thread's last fold
    std::atomic<int> logPages{0};   // frames in the log after the last commit
    std::mutex folding;             // held while a fold runs, so the committing thread can wait one out
    std::thread thread;
};

// The thread that commits the journal's records into the file through the store's connection,
// which the frame thread leaves alone while the thread runs. Records that pile up while it
// commits are merged and committed together, as one transaction: the file then holds what their
// commits one by one would have left. It logs nothing itself; what it has to tell is handed to
// the frame thread.
struct SqlitePrefsBackend::Writer {
    Writer(SqlitePrefsBackend& owner, uint64_t seq) : store(owner), applied(seq), durable(seq) {
        queue.reserve(kQueueRoom);
        thread = std::thread([this] { Run(); });
    }
    ~Writer() { Stop(); }
    // Commits what it was handed (or fails to, once) and ends the thread.
    void Stop() {
        if (!thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Push(const std::vector<char>& record) {
        bool wakeIt;
        {
            std::lock_guard<std::mutex> lock(mutex);
            const size_t before = queue.size();
            queue.insert(queue.end(), record.begin(), record.end());
            // While it gathers or commits, it takes these along unasked; a gathering that has
            // enough ends at once, so the list stays in its room.
            wakeIt = waiting || (before < kGatherBytes && queue.size() >= kGatherBytes);
        }
        if (wakeIt) wake.notify_one();
    }
    // Journal `k`, holding records up to `upTo`, is no longer written: the thread starts it
    // again once they are synced in the file, and Ready(k) tells when.
    void Retire(int k, uint64_t upTo) {
        ready[k].store(false, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> lock(mutex);
            retired = k;
            retiredUpTo = upTo;
            startFailed = false;
            if (durable.load() < upTo) wantDurable = true;
        }
        wake.notify_one();
    }
    bool Ready(int k) const { return ready[k].load(std::memory_order_acquire); }
    // The log is folded and cut back, giving its room to the disk (a journal write found it
    // full); returns once that is done.
    void MakeRoomNow() {
        std::unique_lock<std::mutex> lock(mutex);
        const uint64_t before = roomsMade;
        wantRoom = true;
        wake.notify_one();
        idle.wait(lock, [&] { return roomsMade != before || !thread.joinable(); });
    }
    // Until every record handed over is committed, or the commits are failing. The thread
    // commits at once, without gathering more.
    void WaitIdle() {
        std::unique_lock<std::mutex> lock(mutex);
        hurry = true;
        wake.notify_one();
        idle.wait(lock, [this] { return (queue.empty() && !busy && !wantDurable) || failing; });
        hurry = false;
    }
    void TakeNews(std::vector<std::pair<bool, std::string>>& out) {
        std::lock_guard<std::mutex> lock(mutex);
        out.swap(news);
        news.clear();
    }
    void Tell(bool error, std::string text) {
        std::lock_guard<std::mutex> lock(mutex);
        news.emplace_back(error, std::move(text));
    }
    bool OnThread() const { return std::this_thread::get_id() == thread.get_id(); }

    bool RetiredDue() const { return retired >= 0 && !startFailed && durable.load() >= retiredUpTo; }
    // A journal left behind is started again here, off the frame thread, once the file holds
    // every record in it, synced. Called and returns with the lock held.
    void StartRetired(std::unique_lock<std::mutex>& lock) {
        if (!RetiredDue()) return;
        const int k = retired;
        retired = -1;
        lock.unlock();
        const bool started = store._journals[k].Start(JournalPath(store._path, k));
        lock.lock();
        if (started) {
            ready[k].store(true, std::memory_order_release);
        } else if (retired < 0) {
            retired = k;  // tried again after the next commit
            startFailed = true;
        }
    }

    void Run() {
        std::vector<char> taken;
        taken.reserve(kQueueRoom);
        PrefsChanges batch, record;
        uint64_t batchSeq = applied.load();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            const auto due = [this] { return stop || !queue.empty() || wantDurable || wantRoom || RetiredDue(); };
            waiting = true;
            if (failing)
                wake.wait_for(lock, kWriterRetry, due);
            else
                wake.wait(lock, due);
            waiting = false;
            if (wantRoom) {
                wantRoom = false;
                lock.unlock();
                store.MakeRoom();
                lock.lock();
                ++roomsMade;
                idle.notify_all();
            }
            StartRetired(lock);
            const bool work = !queue.empty() || wantDurable || failing;
            if (!work) {
                if (stop) break;  // stopped with nothing left
                continue;
            }
            if (!failing) {
                // The records are safe in the journal already: the ones that follow shortly go
                // into the same transaction (at thousands of times real time, dozens of them).
                wake.wait_for(lock, kWriterGather, [this] { return stop || hurry || queue.size() >= kGatherBytes; });
            }
            taken.swap(queue);
            const bool sync = wantDurable;
            wantDurable = false;  // asked again meanwhile: synced again
            busy = true;
            lock.unlock();
            for (size_t at = 0; at < taken.size();) {
                size_t used = 0;
                uint64_t seq = 0;
                if (!SaveJournal::Decode(taken.data() + at, taken.size() - at, used, seq, record)) break;
                at += used;
                MergeInto(batch, record);
                batchSeq = seq;
            }
            taken.clear();
            if (sync) Exec(store._db, "PRAGMA synchronous=FULL");
            const int rc = store.CommitAndFold(batch, batchSeq);
            if (sync) Exec(store._db, "PRAGMA synchronous=NORMAL");
            lock.lock();
            busy = false;
            if (rc == SQLITE_OK) {
                applied.store(batchSeq, std::memory_order_release);
                if (sync) durable.store(batchSeq, std::memory_order_release);
                batch = PrefsChanges{};
                if (failing)
                    news.emplace_back(false, "The save data is written into " + store._path + " again.");
                failing = false;
            } else {
                if (!failing)
                    news.emplace_back(true, "The save data could not be written into " + store._path + " (" +
                                                ErrText(store._db, rc) +
                                                "); it is kept in the journal and written again.");
                failing = true;
                if (sync) wantDurable = true;
            }
            startFailed = false;
            StartRetired(lock);
            idle.notify_all();
            if (stop && (failing || (queue.empty() && !wantDurable))) break;
        }
    }

    SqlitePrefsBackend& store;
    std::mutex mutex;  // guards everything below but the atomics
    std::condition_variable wake, idle;
    std::vector<char> queue;  // records handed over, not yet taken
    bool wantDurable = false;
    bool wantRoom = false;
    uint64_t roomsMade = 0;
    bool waiting = false;  // for work, so a record handed over wakes it
    bool hurry = false;    // someone waits for the commit: no gathering
    bool busy = false;
    bool failing = false;
    bool stop = false;
    std::vector<std::pair<bool, std::string>> news;  // (an error, the words)
    std::atomic<uint64_t> applied;  // the last record committed into the file
    std::atomic<uint64_t> durable;  // the last record synced in the file
    int retired = -1;               // the journal to start again, holding records up to:
    uint64_t retiredUpTo = 0;
    bool startFailed = false;  // the last start failed: tried after a commit, not at once again
    std::atomic<bool> ready[2] = {false, false};  // started again, for the frame thread to take
    std::thread thread;
};

SqlitePrefsBackend::SqlitePrefsBackend(std::string path) : _path(std::move(path)) {
    // The store is a few pages: SQLite's first block of page cache (20 pages, about 90 kB, for
    // every connection) would mostly stay empty, so pages are taken one at a time. And nothing
    // reads SQLite's memory statistics, which take a lock around every allocation. Both can only
    // be set before SQLite's first use in the process; later they are refused and change nothing.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK &&
                                   sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
}

SqlitePrefsBackend::~SqlitePrefsBackend() { Close(); }

int SqlitePrefsBackend::OnLogWritten(void* self, sqlite3*, const char*, int pages) {
    auto* backend = static_cast<SqlitePrefsBackend*>(self);
    if (pages < backend->_logPages) {  // the log started over
        backend->_handedAt = 0;
        backend->_hardFoldAt = backend->_folder ? kHardLimitPages : kCheckpointPages;
    }
    backend->_logPages = pages;
    if (backend->_folder) backend->_folder->logPages.store(pages, std::memory_order_relaxed);
    return SQLITE_OK;
}

void SqlitePrefsBackend::Tell(bool error, const std::string& text) {
    if (_writer && _writer->OnThread()) {
        _writer->Tell(error, text);
    } else if (error) {
        Debug::LogError(text);
    } else {
        Debug::LogWarning(text);
    }
}

void SqlitePrefsBackend::TellNews() {
    if (!_writer) return;
    std::vector<std::pair<bool, std::string>> news;
    _writer->TakeNews(news);
    for (const auto& [error, text] : news) Tell(error, text);
}

void SqlitePrefsBackend::ReportFoldFailure(const std::string& why) {
    if (why.empty()) {
        if (_foldFailing) Tell(false, "The save log of " + _path + " is folded into the file again.");
        _foldFailing = false;
        return;
    }
    if (!_foldFailing)
        Tell(true, "The save log could not be folded into " + _path + " (" + why +
                       "); saves go on and the fold is tried again.");
    _foldFailing = true;
}

int SqlitePrefsBackend::FramesNotFolded() const {
    const int left = _logPages - _folder->foldedTo.load(std::memory_order_relaxed);
    return left < 0 ? _logPages : left;  // a negative count: the log started over since
}

void SqlitePrefsBackend::AfterCommit() {
    if (_logPages < _hardFoldAt) {
        if (_folder && _logPages - _handedAt >= kCheckpointPages) {
            _folder->Wake();
            _handedAt = _logPages;
        }
    } else if (_folder && _logPages < kCapPages && _folder->busy.load(std::memory_order_acquire)) {
        // The thread is folding; what it leaves is folded here afterwards.
    } else if (_folder && _logPages < kCapPages && FramesNotFolded() > kLastStepPages) {
        _folder->Wake();
        _handedAt = _logPages;
    } else {
        std::unique_lock<std::mutex> hold;
        if (_folder && _logPages >= kCapPages) hold = std::unique_lock<std::mutex>(_folder->folding);
        int log = 0, done = 0;
        const int rc = FoldPassive(_db, log, done);
        if ((rc & 0xff) == SQLITE_BUSY) {
            // The thread is folding: try again at the next commit.
        } else {
            ReportFoldFailure(rc == SQLITE_OK ? std::string() : ErrText(_db, rc));
            // Held back (a failure, or a reader of an old state): not at every commit.
            if (rc != SQLITE_OK || done < log) _hardFoldAt = _logPages + kCheckpointPages;
        }
    }
    std::string failure;
    if (_folder && _folder->TakeNews(failure)) ReportFoldFailure(failure);
}

void SqlitePrefsBackend::Close() {
    // The writer commits what it was handed and stops; then the fold thread goes, so the log is
    // folded and cut back below with nothing else folding.
    bool allWritten = false;
    if (_writer) {
        _writer->Stop();
        allWritten = _writer->applied.load() == _seq;
        TellNews();  // its last words, taken once it has stopped
        _writer.reset();
    }
    _folder.reset();
    for (sqlite3_stmt* st : {_upsert, _update, _delete, _begin, _commit, _saved}) sqlite3_finalize(st);
    _upsert = _update = _delete = _begin = _commit = _saved = nullptr;
    // The log goes back into the file at quit, so none is left behind; a checkpoint that ran to
    // its end synced the file, and then the journals hold nothing it lacks.
    const bool folded = _db && _writable &&
                        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
                            SQLITE_OK;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _writable = false;
    for (int k = 0; k < 2; ++k) {
        if (!_journals[k].IsOpen()) continue;
        _journals[k].Close();
        if (allWritten && folded) std::remove(JournalPath(_path, k).c_str());
    }
}

// Decides what stands at _path without changing it. For a store of ours, out receives the entries;
// for a bad one, detail receives the reason for the log. Load relies on the difference between
// Damaged or Foreign, which it moves aside, and Unreadable, which it leaves in place because the
// obstacle may lie outside the file.
SqlitePrefsBackend::Found SqlitePrefsBackend::Recognise(PrefsMap& out, std::string& detail) {
    out.clear();
    struct stat st {};
    if (lstat(_path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Found::Absent;  // nothing there to keep
        detail = std::strerror(errno);
        return Found::Unreadable;
    }
    if (S_ISLNK(st.st_mode)) {
        detail = "a symbolic link, which the game does not follow";
        return Found::Foreign;
    }
    if (!S_ISREG(st.st_mode)) {
        detail = S_ISDIR(st.st_mode) ? "a directory" : "not a regular file";
        return Found::Foreign;
    }
    if (st.st_size == 0) {
        // SQLite drops a log found beside an empty file: keep the two together instead.
        struct stat wal {};
        if (lstat((_path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) {
            detail = "an empty file beside a write-ahead log";
            return Found::Damaged;
        }
        return Found::Absent;
    }
    // Read-only, so nothing is changed before the file is known to be ours. Where SQLite cannot
    // make the log's shared-memory file beside it (a read-only directory), a copy of the file and
    // its log in a scratch directory is read instead; only when even that fails is the file read
    // without its log.
    bool retry = false;
    Found found = Inspect("file:" + UriPath(_path) + "?mode=ro", out, detail, retry);
    // Without retry the verdict is final. Reading a copy would not change it.
    if (!retry) return found;
    std::string scratch;
    if (CopyToScratch(_path, scratch)) {
        found = Inspect("file:" + UriPath(scratch + "/" + FileName) + "?mode=ro", out, detail, retry);
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
        // A verdict on the copy holds for the original. If it is Ours, Load still tries to open
        // the real file for writing, and that attempt shows whether saves can be kept.
        if (!retry) return found;
    }
    // The immutable flag makes SQLite read the file alone, with no locks and no log.
    found = Inspect("file:" + UriPath(_path) + "?immutable=1", out, detail, retry);
    if (retry) return Found::Unreadable;
    struct stat wal {};
    // With no log, or an empty one, this read missed nothing and the store stays Ours.
    if (found == Found::Ours && lstat((_path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) {
        // What was read misses the last saves: writing on top of it would mix old and new.
        Debug::LogError(
            "prefs: the last saves in " + _path +
            "-wal cannot be read here; the file is read as it was before them and is not written");
        found = Found::Stale;
    }
    return found;
}

SqlitePrefsBackend::Found SqlitePrefsBackend::Inspect(const std::string& uri, PrefsMap& out,
                                                      std::string& detail, bool& retry) {
    out.clear();
    retry = false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    std::string check;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        rc = QueryText(db, "PRAGMA quick_check", check);
    }
    if (rc != SQLITE_OK) {
        detail = ErrText(db, rc);
        sqlite3_close_v2(db);
        if (IsDamage(rc)) return Found::Damaged;
        retry = true;
        return Found::Unreadable;
    }
    if (check != "ok") {
        detail = check;
        sqlite3_close_v2(db);
        return Found::Damaged;
    }
    std::vector<std::string> tables, columns;
    rc = QueryColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table'", 0, tables);
    if (rc == SQLITE_OK) rc = QueryColumn(db, "PRAGMA table_info(prefs)", 1, columns);
    Found found = Found::Ours;
    if (rc != SQLITE_OK) {
        detail = ErrText(db, rc);
        found = IsDamage(rc) ? Found::Damaged : Found::Unreadable;
    } else if (!tables.empty() && columns != std::vector<std::string>{"key", "type", "value"}) {
        detail = "a database without this game's table";
        found = Found::Foreign;
    } else if (!columns.empty()) {
        rc = ReadRows(db, out);
        if (rc != SQLITE_DONE) {
            detail = ErrText(db, rc);
            found = IsDamage(rc) ? Found::Damaged : Found::Unreadable;
        } else if (std::find(tables.begin(), tables.end(), "prefs_saved") != tables.end()) {
            // The last journal record the file holds (a file of an older build has none).
            std::string seq;
            rc = QueryText(db, "SELECT seq FROM prefs_saved LIMIT 1", seq);
            _appliedSeq = rc == SQLITE_OK ? std::strtoull(seq.c_str(), nullptr, 10) : 0;
        }
    }
    sqlite3_close_v2(db);
    return found;
}

bool SqlitePrefsBackend::OpenWritable(std::string& detail) {
    Close();
    // Each connection is used by one thread only (this one; the fold thread has its own), so it
    // needs no lock of its own around every call.
    int rc = sqlite3_open_v2(
        _path.c_str(), &_db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string mode;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, 2000);
        // A new file gets pages of 2 kB: a commit writes the one page that holds the facility
        // document (about 600 bytes for the shipped shop) into the log and sums it, and that is
        // half the bytes of the default with no more pages per commit. A file that exists keeps
        // its own page size (this does nothing once the file has pages).
        Exec(_db, kNewPageSize);
        rc = QueryText(_db, "PRAGMA journal_mode=WAL", mode);
        if (rc == SQLITE_OK && mode != "wal") rc = SQLITE_READONLY;
    }
    if (rc == SQLITE_OK) {
        // The log is synced at checkpoints only: a commit survives the process, and a power cut
        // can lose the newest commits whole, never half of one.
        Exec(_db, "PRAGMA synchronous=NORMAL");
        Exec(_db, kJournalLimit);
        // Folds are the fold thread's (see AfterCommit); SQLite's own would run in the commit.
        _logPages = _handedAt = 0;
        _hardFoldAt = kCheckpointPages;
        sqlite3_wal_autocheckpoint(_db, 0);
        sqlite3_wal_hook(_db, &SqlitePrefsBackend::OnLogWritten, this);
        rc = Exec(
            _db,
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value NOT NULL);"
            "CREATE TABLE IF NOT EXISTS prefs_saved(seq INTEGER NOT NULL);"
            "INSERT INTO prefs_saved(seq) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM prefs_saved)");
    }
    // A write probe: a read-only file or directory shows itself now, not at the first save.
    if (rc == SQLITE_OK) {
        const std::string probe = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        rc = Exec(_db, probe.c_str());
        if (rc == SQLITE_OK && sqlite3_db_readonly(_db, "main") != 0) rc = SQLITE_READONLY;
    }
    // A key written again is updated where it stands: a replace would delete the row and insert
    // it anew, writing the key's index page as well as the row's in every save. Nearly every key
    // a save writes is there already, so the update goes first (one look-up, a shorter program
    // than the insert's conflict path); a key that is not there yet is inserted after it.
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(_db, "UPDATE prefs SET type = ?2, value = ?3 WHERE key = ?1", -1, &_update,
                                nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(_db,
                                "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                                -1, &_upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(_db, "BEGIN IMMEDIATE", -1, &_begin, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(_db, "COMMIT", -1, &_commit, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(_db, "UPDATE prefs_saved SET seq = ?1", -1, &_saved, nullptr);
    if (rc != SQLITE_OK) {
        detail = ErrText(_db, rc);
        Close();
        return false;
    }
    _writable = true;
    try {
        _folder = std::make_unique<Folder>(_path);
        _hardFoldAt = kHardLimitPages;
    } catch (const std::system_error& e) {
        // No thread to be had: commits fold the log themselves, as SQLite's own folds would.
        Debug::LogWarning(std::string("prefs: no fold thread (") + e.what() + "); saves fold the log");
    }
    return true;
}

bool SqlitePrefsBackend::MoveAside(const char* why, std::string& detail) {
    const std::string target = AsideName(_path, why);
    if (std::rename(_path.c_str(), target.c_str()) != 0) {
        detail = "could not be moved aside (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    // The log of the old file belongs with it: replayed into a fresh file it would do harm.
    // (An empty one may have been made by the read-only look; it holds nothing.)
    const std::string wal = _path + "-wal";
    struct stat st {};
    if (lstat(wal.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) && st.st_size == 0)
            std::remove(wal.c_str());
        else
            std::rename(wal.c_str(), (target + "-wal").c_str());
    }
    std::remove((_path + "-shm").c_str());
    // So do its journals, which only it can make sense of.
    for (int k = 0; k < 2; ++k)
        if (lstat(JournalPath(_path, k).c_str(), &st) == 0)
            std::rename(JournalPath(_path, k).c_str(), JournalPath(target, k).c_str());
    _movedAside = target;
    return true;
}

void SqlitePrefsBackend::SetAsideStrayJournal(std::string& notice) {
    const bool mainThere = Exists(_path);
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string path = _path + suffix;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) continue;
        const bool isWal = suffix[1] == 'w';
        bool stray = !S_ISREG(st.st_mode);
        // The shared-memory file is an index SQLite rebuilds; a log is saved data and is kept
        // aside when SQLite would not read it, or when there is no file it belongs to.
        if (!stray && isWal && st.st_size > 0) stray = !mainThere || !LooksLikeWal(path);
        if (!stray) continue;
        const std::string target = AsideName(path, "stray");
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            Debug::LogError("prefs: " + path +
                            " is not a journal SQLite can use and could not be moved aside (" +
                            std::strerror(errno) + ")");
            continue;
        }
        Debug::LogError("prefs: " + path + " is not a journal SQLite can use; it was moved to " + target);
        if (isWal) notice = kPartNotice;
    }
    // A journal of saves belongs to a store with something in it: beside none (or an empty one,
    // which reads as none) it is kept aside rather than laid over a new start.
    struct stat main {};
    const bool mainHolds = lstat(_path.c_str(), &main) == 0 && main.st_size > 0;
    for (int k = 0; k < 2; ++k) {
        const std::string path = JournalPath(_path, k);
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) continue;
        bool stray = !S_ISREG(st.st_mode);
        size_t records = 0;
        if (!stray && st.st_size > 0) {
            std::string detail;
            const auto found = SaveJournal::Read(path, [&](uint64_t, PrefsChanges&) { ++records; }, detail);
            stray = !mainHolds || found == SaveJournal::Found::NotOurs;
        }
        if (!stray) continue;
        const std::string target = AsideName(path, "stray");
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            Debug::LogError("prefs: " + path + " is not a journal of this store and could not be moved aside (" +
                            std::strerror(errno) + ")");
            continue;
        }
        Debug::LogError("prefs: " + path + " is not a journal of this store; it was moved to " + target);
        if (records > 0) notice = kPartNotice;
    }
}

PrefsMap SqlitePrefsBackend::Load(std::string& problem) {
    Close();
    _movedAside.clear();
    _unavailable.clear();
    _readOnly = false;
    _retryOpen = false;
    _appliedSeq = _seq = 0;
    std::string notice;
    SetAsideStrayJournal(notice);

    PrefsMap data;
    std::string detail;
    Found found = Recognise(data, detail);
    if (found == Found::Damaged || found == Found::Foreign) {
        const bool damaged = found == Found::Damaged;
        std::string moveDetail;
        if (!MoveAside(damaged ? "corrupt" : "foreign", moveDetail)) {
            Debug::LogError("The save file " + _path + " cannot be read (" + detail + ") and " + moveDetail +
                            "; it is left as it is and progress is kept in memory only.");
            problem = Join(notice, kStuckNotice);
            _unavailable = problem;
            return {};
        }
        Debug::LogError("The save file " + _path + (damaged ? " is damaged (" : " is not this game's (") +
                        detail + "); it was moved to " + _movedAside + " and a new save was started.");
        notice = damaged ? kDamagedNotice : kForeignNotice;
        data.clear();
        found = Found::Absent;
    }
    if (found == Found::Stale) {
        ReplayJournal(&data);
        _readOnly = true;
        problem = Join(notice, kStaleNotice);
        _unavailable = problem;
        return data;
    }
    if (found == Found::Unreadable) {
        Debug::LogError("The save file " + _path + " cannot be read (" + detail +
                        "); it is left as it is and progress is kept in memory only.");
        problem = Join(notice, kStuckNotice);
        _unavailable = problem;
        return {};
    }
    std::string openDetail;
    if (!OpenWritable(openDetail)) {
        ReplayJournal(&data);  // into what is played only; the journals stay as they are
        if (!CannotWriteHere()) {
            // A full disk, not a locked door: every later save tries again.
            _retryOpen = true;
            Debug::LogError("The save file " + _path + " cannot be opened for writing now (" + openDetail +
                            "); the game keeps trying.");
            problem = Join(notice, DiskFull() ? kFullNotice : kWriteNotice);
            return data;
        }
        _readOnly = found == Found::Ours;
        Debug::LogError("The save file " + _path +
                        (_readOnly ? " can be read but not written (" : " cannot be made (") + openDetail +
                        "); progress is kept in memory only and will not be saved.");
        problem = Join(notice, _readOnly ? kReadOnlyNotice : kNoSaveNotice);
        _unavailable = problem;
        return data;
    }
    if (!ReplayJournal(&data)) {
        // Saves on top of the file would be overwritten by the journal's older ones at the next
        // start: the journal goes in first, at a later save.
        Close();
        _retryOpen = true;
        problem = Join(notice, DiskFull() ? kFullNotice : kWriteNotice);
        return data;
    }
    StartJournal();
    problem = notice;
    return data;
}

int SqlitePrefsBackend::CommitOnce(const PrefsChanges& changes, uint64_t seq) {
    int rc = StepOnce(_begin);
    bool ok = rc == SQLITE_OK;
    if (ok && changes.DeleteAll) {
        rc = Exec(_db, "DELETE FROM prefs");
        ok = rc == SQLITE_OK;
    }
    for (auto it = changes.Entries.begin(); ok && it != changes.Entries.end(); ++it) {
        const std::string& key = it->first;
        if (TooBig(key, it->second)) {
            rc = SQLITE_TOOBIG;
            ok = false;
            break;
        }
        // Reset after every step; every parameter is bound anew each time.
        const auto bind = [&key, &it](sqlite3_stmt* st) {
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (!it->second) return;
            const PrefsValue& v = *it->second;
            sqlite3_bind_int(st, 2, static_cast<int>(v.index()));
            if (const int32_t* i = std::get_if<int32_t>(&v)) {
                sqlite3_bind_int(st, 3, *i);
            } else if (const float* f = std::get_if<float>(&v)) {
                if (std::isnan(*f)) {
                    sqlite3_bind_text(st, 3, "nan", -1, SQLITE_STATIC);
                } else {
                    sqlite3_bind_double(st, 3, static_cast<double>(*f));
                }
            } else {
                const std::string& s = std::get<std::string>(v);
                sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        };
        sqlite3_stmt* st = it->second ? _update : _delete;
        bind(st);
        rc = sqlite3_step(st);
        ok = rc == SQLITE_DONE;
        sqlite3_reset(st);
        if (ok && st == _update && sqlite3_changes(_db) == 0) {
            bind(_upsert);
            rc = sqlite3_step(_upsert);
            ok = rc == SQLITE_DONE;
            sqlite3_reset(_upsert);
        }
    }
    if (ok) {
        sqlite3_bind_int64(_saved, 1, static_cast<sqlite3_int64>(seq));
        rc = StepOnce(_saved);
        ok = rc == SQLITE_OK;
    }
    if (ok) {
        rc = StepOnce(_commit);
        ok = rc == SQLITE_OK;
    }
    if (!ok && !sqlite3_get_autocommit(_db)) Exec(_db, "ROLLBACK");
    return ok ? SQLITE_OK : rc;
}

// True for obstacles that trying again is not expected to clear: no directory, a read-only file
// system or missing permission. The directory itself must be writable as well as the file, because
// SQLite creates the log and its index there.
bool SqlitePrefsBackend::CannotWriteHere() const {
    const std::string dir = DirOf(_path);
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
    struct statvfs fs {};
    if (statvfs(dir.c_str(), &fs) != 0 || (fs.f_flag & ST_RDONLY) != 0) return true;
    if (access(dir.c_str(), W_OK) != 0) return true;
    // A missing file in a writable directory is no obstacle, since the open can create it.
    return Exists(_path) && access(_path.c_str(), W_OK) != 0;
}

bool SqlitePrefsBackend::DiskFull() const {
    struct statvfs fs {};
    // Less than 65536 bytes counts as full: with 4096-byte blocks, 15 free blocks are too few and
    // 16 are enough. If the file system cannot be asked, the answer is false and the player gets
    // the general notice.
    return statvfs(DirOf(_path).c_str(), &fs) == 0 && fs.f_bavail * fs.f_frsize < 64 * 1024;
}

void SqlitePrefsBackend::MakeRoom() {
    // Folding the log into the file and cutting it back gives its space to the disk (with the
    // thread's fold, if one runs, waited out: it holds the fold lock).
    std::unique_lock<std::mutex> hold;
    if (_folder) hold = std::unique_lock<std::mutex>(_folder->folding);
    Exec(_db, "PRAGMA wal_checkpoint(TRUNCATE)");
}

int SqlitePrefsBackend::CommitAndFold(const PrefsChanges& changes, uint64_t seq) {
    int rc = CommitOnce(changes, seq);
    if ((rc & 0xff) == SQLITE_FULL) {
        MakeRoom();
        rc = CommitOnce(changes, seq);
    }
    if (rc == SQLITE_OK) AfterCommit();
    return rc;
}

bool SqlitePrefsBackend::ReplayJournal(PrefsMap* data) {
    std::vector<std::pair<uint64_t, PrefsChanges>> records;
    for (int k = 0; k < 2; ++k) {
        std::string detail;
        const SaveJournal::Found found = SaveJournal::Read(
            JournalPath(_path, k),
            [&](uint64_t seq, PrefsChanges& c) {
                if (seq > _appliedSeq) records.emplace_back(seq, std::move(c));
            },
            detail);
        if (found == SaveJournal::Found::Unreadable)
            Debug::LogError("prefs: the journal " + JournalPath(_path, k) + " cannot be read (" + detail + ")");
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The records follow each other without a gap from the file's last one: what lies past a
    // gap was written after a record a power cut took, and is left out with it.
    PrefsChanges merged;
    uint64_t last = _appliedSeq;
    for (auto& [seq, c] : records) {
        if (seq != last + 1) break;
        last = seq;
        MergeInto(merged, c);
    }
    // What is played holds the file's entries with the merged saves laid over them.
    if (data) {
        if (merged.DeleteAll) data->clear();
        for (const auto& [key, value] : merged.Entries) {
            if (value)
                data->insert_or_assign(key, *value);
            else if (auto it = data->find(key); it != data->end())
                data->erase(it);
        }
    }
    if (last > _appliedSeq)
        Debug::LogWarning("prefs: " + std::to_string(last - _appliedSeq) +
                          " saves of the last run were taken from its journal");
    _seq = last;
    if (!_db || !_writable) return true;
    // Synced, also when there was nothing to take: the journals start over after this, and what
    // the file holds must outlive a power cut by then.
    Exec(_db, "PRAGMA synchronous=FULL");
    const int rc = CommitAndFold(merged, last);
    Exec(_db, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) {
        Debug::LogError("The saves in the journal of " + _path + " could not be written into it (" +
                        ErrText(_db, rc) + "); the journal is kept.");
        return false;
    }
    _appliedSeq = last;
    return true;
}

void SqlitePrefsBackend::StartJournal() {
    _current = 0;
    if (!_journals[0].Start(JournalPath(_path, 0))) {
        Debug::LogWarning("prefs: no journal (" + std::string(std::strerror(errno)) +
                          "); saves are committed into the file as they come");
        return;
    }
    try {
        _writer = std::make_unique<Writer>(*this, _seq);
    } catch (const std::system_error& e) {
        Debug::LogWarning(std::string("prefs: no thread for the journal (") + e.what() +
                          "); saves are committed into the file as they come");
        _journals[0].Close();
        return;
    }
    // The other one holds nothing the file lacks (the file was synced just now). Started here,
    // so the files are as they stay once the store is open.
    if (_journals[1].Start(JournalPath(_path, 1)))
        _writer->ready[1].store(true, std::memory_order_release);
    else
        _writer->Retire(1, _seq);
}

bool SqlitePrefsBackend::CommitToJournal(const PrefsChanges& changes, std::string& problem) {
    TellNews();
    for (const auto& [key, value] : changes.Entries) {
        if (TooBig(key, value)) {
            if (!_failing)
                Debug::LogError("The save data could not be written to " + _path + " (" +
                                sqlite3_errstr(SQLITE_TOOBIG) + ").");
            _failing = true;
            problem = kWriteNotice;
            return false;
        }
    }
    // A full journal is left for the other once the thread has started that one again (all its
    // records synced in the file); until then this one grows on.
    if (_journals[_current].Size() >= kJournalTurnBytes && _writer->Ready(1 - _current)) {
        _writer->Retire(_current, _seq);
        _current = 1 - _current;
    }
    SaveJournal& journal = _journals[_current];
    bool written = journal.Append(_seq + 1, changes);
    int err = errno;
    if (!written && (err == ENOSPC || err == EDQUOT)) {
        // The log may hold the room the journal needs: it goes back to the disk, and the record is
        // written again (as a commit into the file does on a full disk).
        _writer->MakeRoomNow();
        written = journal.Append(_seq + 1, changes);
        err = errno;
    }
    if (!written) {
        if (!_journalFailing)
            Debug::LogError("The save data could not be written to " + JournalPath(_path, _current) + " (" +
                            std::strerror(err) + ").");
        _journalFailing = _failing = true;
        problem = err == ENOSPC || err == EDQUOT ? kFullNotice : kWriteNotice;
        return false;
    }
    ++_seq;
    _writer->Push(journal.LastRecord());
    _journalFailing = _failing = false;
    return true;
}

bool SqlitePrefsBackend::Commit(const PrefsChanges& changes, std::string& problem) {
    if (!_db && _retryOpen) {
        std::string detail;
        if (!OpenWritable(detail)) {
            problem = DiskFull() ? kFullNotice : kWriteNotice;
            return false;
        }
        // What the journal held when the store was read goes in first.
        if (!ReplayJournal(nullptr)) {
            Close();
            problem = DiskFull() ? kFullNotice : kWriteNotice;
            return false;
        }
        _retryOpen = false;
        Debug::LogWarning("The save file " + _path + " can be written again.");
        StartJournal();
    }
    if (!_db || !_writable) {
        problem = _unavailable.empty() ? std::string(kNoSaveNotice) : _unavailable;
        return false;
    }
    if (_writer) return CommitToJournal(changes, problem);
    const int rc = CommitAndFold(changes, _seq);
    if (rc != SQLITE_OK) {
        const std::string why = rc == SQLITE_TOOBIG ? std::string(sqlite3_errstr(rc)) : ErrText(_db, rc);
        if (!_failing) Debug::LogError("The save data could not be written to " + _path + " (" + why + ").");
        _failing = true;
        problem = (rc & 0xff) == SQLITE_FULL ? kFullNotice : kWriteNotice;
        return false;
    }
    _failing = false;
    return true;
}

void SqlitePrefsBackend::WaitUntilWritten() {
    if (!_writer) return;
    _writer->WaitIdle();
    TellNews();
}

// The backend is installed even when the directory could not be made. If it is missing, Load finds
// no file, the open fails, and the game plays on from memory with a notice.
void SqlitePrefsBackend::InstallInDataDir() {
    std::string error;
    if (!DataDir::Ensure(&error)) {
        Debug::LogError("The data directory could not be made: " + error);
    }
    Prefs::Install(std::make_unique<SqlitePrefsBackend>(DataDir::File(FileName)));
}

}  // namespace platform
