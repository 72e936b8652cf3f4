#pragma once
// The store on disk: one SQLite file, table prefs(key, type, value) with type 0 integer, 1 float,
// 2 text. A commit is one checksummed record appended to the store's journal (SaveJournal.h) in
// one write: it is in the system's cache when it returns, so a killed process loses nothing. The
// store's own thread then commits the same changes as one transaction into the file, in WAL mode
// with synchronous=NORMAL, together with the number of the last record it holds; at open, the
// records past that number are committed first. A power cut may roll back the last commits, but
// never tears one: a record is read whole or not at all, and the first records of the journal
// are read up to the first that is not. There are two journals, taking turns: one starts over
// only once all it holds is synced in the file. A quit leaves neither journals nor log behind.
//
// The log is folded into the file (and only then synced) by a thread of the store's own with its
// own connection; only a log that outruns that thread is folded by the committing thread, once it
// passes a hard limit. The fold thread touches nothing but the file.
//
// What lies in the data directory is outside input. The file is recognised through a read-only
// connection before anything writes to it: a file that is not a readable database, or is another
// program's, is moved aside byte for byte (never overwritten) with its log and journals, and a
// fresh one started; a file that can be read but not written is read, and play goes on in memory.
#include <memory>
#include <string>

#include "platform/Prefs.h"
#include "platform/SaveJournal.h"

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

    // Returns once the store's thread has committed every save into the file (for readers of the
    // file itself, such as tests and tools; the game never needs to wait).
    void WaitUntilWritten();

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
    // One transaction; `seq` is the journal record the changes end with (0: none).
    int CommitOnce(const PrefsChanges& changes, uint64_t seq);
    // Folds the log into the file and cuts it back.
    void MakeRoom();
    // CommitOnce, with room made in the log on a full disk, then the log's fold.
    int CommitAndFold(const PrefsChanges& changes, uint64_t seq);
    // The records of the journal past what the file holds: into `data` (when given) and, when
    // the file is open for writing, into the file, synced. False when that commit failed.
    bool ReplayJournal(PrefsMap* data);
    // Starts the journal anew and the thread that commits it; without either, commits go
    // straight into the file.
    void StartJournal();
    bool CommitToJournal(const PrefsChanges& changes, std::string& problem);
    // Logs what the store's thread had to say (on the frame thread: the log is not shared).
    void TellNews();
    void Tell(bool error, const std::string& text);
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
    struct Writer;  // the thread that commits the journal's records into the file

    std::string _path;
    std::string _movedAside;
    std::string _unavailable;  // why the store runs in memory, told again on each failed save
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _update = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _saved = nullptr;  // sets the number of the last journal record the file holds
    bool _writable = false;
    bool _readOnly = false;
    bool _failing = false;    // commits are failing; the details were logged once
    bool _retryOpen = false;  // opening for writing failed for want of space; saves try again
    std::unique_ptr<Folder> _folder;
    int _logPages = 0;          // frames in the log after the last commit (told by SQLite)
    int _handedAt = 0;          // log size when the fold thread was last woken
    int _hardFoldAt = 0;        // log size at which this thread folds the log itself
    bool _foldFailing = false;  // a fold failed; told once until one succeeds
    bool _journalFailing = false;  // journal writes are failing; told once
    uint64_t _appliedSeq = 0;   // the last journal record the file held when read
    uint64_t _seq = 0;          // the last journal record written
    // Two journals taking turns: a full one is left for the other, and started again (by the
    // store's thread) only once every record in it is synced in the file. The frame thread
    // writes only the current one.
    SaveJournal _journals[2];
    int _current = 0;
    std::unique_ptr<Writer> _writer;
};

}  // namespace platform
