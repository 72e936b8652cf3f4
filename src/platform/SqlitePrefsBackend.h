#pragma once
// The store on disk: one SQLite file, table prefs(key, type, value) with type 0 integer, 1 float,
// 2 text. Every commit is one transaction in WAL mode with synchronous=NORMAL: a commit is in
// the system's cache when it returns, so a killed process loses nothing; a power cut may roll
// back the last commits, but never tears one. The log is folded into the file (and only then
// synced) by a thread of the store's own with its own connection, so a commit does not wait for
// the disk; only a log that outruns that thread is folded by the committing thread, once it
// passes a hard limit. The thread touches nothing but the file.
//
// What lies in the data directory is outside input. The file is recognised through a read-only
// connection before anything writes to it: a file that is not a readable database, or is another
// program's, is moved aside byte for byte (never overwritten) and a fresh one started; a file
// that can be read but not written is read, and play goes on in memory.
#include <memory>
#include <string>

#include "platform/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePrefsBackend final : public PrefsBackend {
  public:
    static constexpr const char* FileName = "prefs.sqlite3";

    explicit SqlitePrefsBackend(std::string path);
    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    PrefsMap Load(std::string& problem) override;
    bool Commit(const PrefsChanges& changes, std::string& problem) override;
    bool Writable() const override { return IsWritable(); }

    const std::string& FilePath() const { return _path; }
    // Where an unreadable file was moved to during Load ("" when none was).
    const std::string& MovedAsidePath() const { return _movedAside; }
    bool IsWritable() const { return _db != nullptr && _writable; }
    // True when the store was found but can only be read (a read-only directory or file).
    bool IsReadOnly() const { return _readOnly; }

    // Makes the data directory and installs the store found there into Prefs.
    static void InstallInDataDir();

  private:
    // Stale: ours, but read without its log (which could not be read here).
    enum class Found { Absent, Ours, Stale, Damaged, Foreign, Unreadable };
    Found Recognise(PrefsMap& out, std::string& detail);
    // One read-only look through a file: URI; `retry` when it could not be read this way.
    Found Inspect(const std::string& uri, PrefsMap& out, std::string& detail, bool& retry);
    bool OpenWritable(std::string& detail);
    void Close();
    bool MoveAside(const char* why, std::string& detail);
    void SetAsideStrayJournal(std::string& problem);
    int CommitOnce(const PrefsChanges& changes);
    // Whether the file's place refuses writes for good (a read-only mount, no permission, no
    // directory), as against for now (a full disk).
    bool CannotWriteHere() const;
    bool DiskFull() const;
    // After a commit: hands the log to the fold thread, or folds it here past the hard limit.
    void AfterCommit();
    void ReportFoldFailure(const std::string& why);
    int FramesNotFolded() const;  // of the log, by the fold thread's last fold
    static int OnLogWritten(void* self, sqlite3* db, const char* name, int pages);

    struct Folder;  // the fold thread and its connection

    std::string _path;
    std::string _movedAside;
    std::string _unavailable;  // why the store runs in memory, told again on each failed save
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _update = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    bool _writable = false;
    bool _readOnly = false;
    bool _failing = false;    // commits are failing; the details were logged once
    bool _retryOpen = false;  // opening for writing failed for want of space; saves try again
    std::unique_ptr<Folder> _folder;
    int _logPages = 0;          // frames in the log after the last commit (told by SQLite)
    int _handedAt = 0;          // log size when the fold thread was last woken
    int _hardFoldAt = 0;        // log size at which this thread folds the log itself
    bool _foldFailing = false;  // a fold failed; told once until one succeeds
};

}  // namespace platform
