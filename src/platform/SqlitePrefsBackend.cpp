#include "platform/SqlitePrefsBackend.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/Clock.h"
#include "platform/DataDir.h"
#include "platform/Log.h"

namespace platform {
namespace {

constexpr int kSchemaVersion = 1;
constexpr size_t kMaxBytes = 500u * 1000u * 1000u;  // below SQLite's own limit of 1e9

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::string ErrText(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg ? msg : sqlite3_errstr(rc);
}

// Runs a statement without results; returns the SQLite code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a pragma that answers with one text row.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

}  // namespace

SqlitePrefsBackend::SqlitePrefsBackend(std::string path) : _path(std::move(path)) {}

SqlitePrefsBackend::~SqlitePrefsBackend() { Close(); }

void SqlitePrefsBackend::Close() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _writable = false;
}

SqlitePrefsBackend::OpenResult SqlitePrefsBackend::Open(PrefsMap& out, std::string& detail) {
    Close();
    out.clear();
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        detail = ErrText(_db, rc);
        Close();
        return IsDamage(rc) ? OpenResult::NotADatabase : OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);

    // Reading the header first tells a foreign or truncated file from an unwritable one.
    std::string mode;
    rc = QueryText(_db, "PRAGMA journal_mode=WAL", mode);
    if (IsDamage(rc)) {
        detail = ErrText(_db, rc);
        Close();
        return OpenResult::NotADatabase;
    }
    std::string check;
    rc = QueryText(_db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK || check != "ok") {
        detail = rc != SQLITE_OK ? ErrText(_db, rc) : check;
        if (rc == SQLITE_OK || IsDamage(rc)) {
            Close();
            return OpenResult::NotADatabase;
        }
    }
    Exec(_db, "PRAGMA synchronous=FULL");

    rc = Exec(
        _db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value NOT NULL)");
    const bool canCreate = rc == SQLITE_OK;
    if (IsDamage(rc)) {
        detail = ErrText(_db, rc);
        Close();
        return OpenResult::NotADatabase;
    }

    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        detail = ErrText(_db, rc);
        Close();
        // A table of another shape is another program's database.
        return (IsDamage(rc) || (canCreate && (rc & 0xff) == SQLITE_ERROR)) ? OpenResult::NotADatabase
                                                                            : OpenResult::Unavailable;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) {
            ++skipped;
            continue;
        }
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        const int type = sqlite3_column_int(st, 1);
        const int storage = sqlite3_column_type(st, 2);
        if (type == 0 && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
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
    if (rc != SQLITE_DONE) {
        detail = ErrText(_db, rc);
        Close();
        return IsDamage(rc) ? OpenResult::NotADatabase : OpenResult::Unavailable;
    }
    if (skipped > 0) {
        Debug::LogWarning("prefs: " + std::to_string(skipped) +
                          " stored entries could not be read and are ignored");
    }

    // A write probe: a read-only file or directory shows itself now, not at the first save.
    const std::string probe = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    rc = Exec(_db, probe.c_str());
    _writable = canCreate && rc == SQLITE_OK && sqlite3_db_readonly(_db, "main") == 0;
    if (_writable) {
        rc = sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                &_upsert, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr);
        _writable = rc == SQLITE_OK;
    }
    if (!_writable) {
        detail = ErrText(_db, rc);
        return OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

bool SqlitePrefsBackend::MoveAside(std::string& detail) {
    const DateTime now = Clock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year, now.Month, now.Day, now.Hour,
                  now.Minute, now.Second);
    std::string target = _path + ".corrupt-" + stamp;
    for (int n = 1; Exists(target) || Exists(target + "-wal"); ++n) {
        target = _path + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    if (std::rename(_path.c_str(), target.c_str()) != 0) {
        detail = "could not move " + _path + " aside";
        return false;
    }
    // The journal of the old file belongs with it: replayed into a fresh file it would do harm.
    const std::string wal = _path + "-wal";
    if (Exists(wal)) std::rename(wal.c_str(), (target + "-wal").c_str());
    std::remove((_path + "-shm").c_str());
    _movedAside = target;
    return true;
}

PrefsMap SqlitePrefsBackend::Load(std::string& problem) {
    PrefsMap data;
    std::string detail;
    OpenResult result = Open(data, detail);
    if (result == OpenResult::NotADatabase) {
        std::string moveDetail;
        if (!MoveAside(moveDetail)) {
            problem = "The save file " + _path + " is damaged (" + detail + ") and " + moveDetail +
                      ". Progress is kept in memory only and will not be saved.";
            _unavailable = problem;
            Close();
            return {};
        }
        problem = "The save file was damaged (" + detail + "). It was moved to " + _movedAside +
                  " and a new save was started.";
        std::string freshDetail;
        result = Open(data, freshDetail);
        if (result != OpenResult::Ok) {
            problem += " The new save file could not be written either (" + freshDetail +
                       "): progress is kept in memory only.";
            _unavailable = problem;
            Close();
        }
        return data;
    }
    if (result == OpenResult::Unavailable) {
        problem = "The save file " + _path + " cannot be written (" + detail +
                  "). Progress is kept in memory only and will not be saved.";
        _unavailable = problem;
        Close();
    }
    return data;
}

bool SqlitePrefsBackend::Commit(const PrefsChanges& changes, std::string& problem) {
    if (!_db || !_writable) {
        problem = _unavailable.empty() ? "The save file " + _path + " cannot be written." : _unavailable;
        return false;
    }
    int rc = Exec(_db, "BEGIN IMMEDIATE");
    bool ok = rc == SQLITE_OK;
    if (ok && changes.DeleteAll) {
        rc = Exec(_db, "DELETE FROM prefs");
        ok = rc == SQLITE_OK;
    }
    for (auto it = changes.Entries.begin(); ok && it != changes.Entries.end(); ++it) {
        const std::string& key = it->first;
        const std::string* text = it->second ? std::get_if<std::string>(&*it->second) : nullptr;
        if (key.size() > kMaxBytes || (text && text->size() > kMaxBytes)) {
            rc = SQLITE_TOOBIG;
            ok = false;
            break;
        }
        sqlite3_stmt* st = it->second ? _upsert : _delete;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it->second) {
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
        }
        rc = sqlite3_step(st);
        ok = rc == SQLITE_DONE;
        sqlite3_reset(st);
    }
    if (ok) {
        rc = Exec(_db, "COMMIT");
        ok = rc == SQLITE_OK;
    }
    if (!ok) {
        problem = "The save data could not be written to " + _path + " (" +
                  (rc == SQLITE_TOOBIG ? std::string(sqlite3_errstr(rc)) : ErrText(_db, rc)) + ").";
        if (!sqlite3_get_autocommit(_db)) Exec(_db, "ROLLBACK");
        return false;
    }
    return true;
}

void SqlitePrefsBackend::InstallInDataDir() {
    std::string error;
    if (!DataDir::Ensure(&error)) {
        Debug::LogError("The data directory could not be made: " + error);
    }
    Prefs::Install(std::make_unique<SqlitePrefsBackend>(DataDir::File(FileName)));
}

}  // namespace platform
