#pragma once
// The store on disk: one SQLite file, table prefs(key, type, value) with type 0 integer, 1 float,
// 2 text. Every commit is one transaction in WAL mode with full sync, so a crash leaves each
// flush either whole or absent. A file that is not a readable database is moved aside (never
// overwritten) and a fresh one started; a file that cannot be written leaves the game running
// on what it could read, in memory.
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

    const std::string& FilePath() const { return _path; }
    // Where a damaged file was moved to during Load ("" when none was).
    const std::string& MovedAsidePath() const { return _movedAside; }
    bool IsWritable() const { return _db != nullptr && _writable; }

    // Makes the data directory and installs the store found there into Prefs.
    static void InstallInDataDir();

  private:
    enum class OpenResult { Ok, NotADatabase, Unavailable };
    OpenResult Open(PrefsMap& out, std::string& detail);
    void Close();
    bool MoveAside(std::string& detail);

    std::string _path;
    std::string _movedAside;
    std::string _unavailable;  // why the store runs in memory, told again on each failed save
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    bool _writable = false;
};

}  // namespace platform
