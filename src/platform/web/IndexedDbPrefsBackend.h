#pragma once
// The store in the browser: one IndexedDB database with one object store "prefs" of records
// key -> {type, value}, type 0 integer, 1 float, 2 text (as the native store's table). Texts that
// are not UTF-8 are kept as bytes, so every value reads back as it was written.
//
// Open() reads every record before it answers, so Load() is synchronous as the boot expects.
// Each Commit is one readwrite transaction: a flush lands whole or not at all. The browser
// answers a transaction later, so a failure is reported by the next Commit (see Commit).
//
// What the browser holds is outside input. A store that cannot be opened (no IndexedDB, private
// browsing, blocked, over quota) gives an in-memory store that the player is told of; records
// that do not read back are copied into a database of their own, "<name>.damaged.<n>" (a new n
// each time, never an earlier one), before they leave the store, and the good ones still load.
// A database made by a newer build of the game is left untouched and play goes on in memory.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Prefs.h"

namespace platform {

class IndexedDbPrefsBackend final : public PrefsBackend {
  public:
    // The object store inside the database.
    static constexpr const char* StoreName = "prefs";

    using OpenDone = std::function<void(std::unique_ptr<PrefsBackend> backend, std::string problem)>;

    // Opens (or makes) the database and reads it, then calls `done` once, from a later browser
    // callback on the main thread, never from inside this call. `backend` is never null: an
    // IndexedDbPrefsBackend, or an in-memory store with Writable() false when the database cannot
    // be used. `problem` is what the player should be told ("" when nothing); the first Load()
    // gives the same text, so Prefs::Install(std::move(backend)) reports it as for the native
    // store, and the caller need not report it again.
    static void Open(std::string databaseName, OpenDone done);

    ~IndexedDbPrefsBackend() override;
    IndexedDbPrefsBackend(const IndexedDbPrefsBackend&) = delete;
    IndexedDbPrefsBackend& operator=(const IndexedDbPrefsBackend&) = delete;

    PrefsMap Load(std::string& problem) override;
    // True when the changes were handed to the browser in one transaction. It cannot wait for
    // the browser's answer (nothing may block the page's main thread), so a transaction the
    // browser aborts later (quota exceeded, the connection lost) is reported by the Commits after
    // it: they answer false with the reason, and each one writes the refused keys again, from
    // what the game holds, until a transaction carrying them has landed.
    bool Commit(const PrefsChanges& changes, std::string& problem) override;
    // False while a flush the browser refused has not been written again.
    bool Writable() const override;

    const std::string& DatabaseName() const { return _name; }
    // Transactions handed to the browser that have not answered yet.
    size_t InFlight() const { return _inFlight.size(); }

  private:
    friend struct IndexedDbAnswers;  // the browser's callbacks

    IndexedDbPrefsBackend(int connection, std::string name, PrefsMap data, std::string problem);
    // The browser's answer to transaction `sequence`.
    void Answered(uint64_t sequence, bool ok, bool quota, const std::string& detail);

    struct Flush {
        bool all = false;  // the store was cleared and written whole
        std::set<std::string, std::less<>> keys;
    };

    int _connection;  // the browser side's handle of the open database
    std::string _name;
    PrefsMap _data;  // every change handed to the browser, applied
    std::string _openProblem;
    std::string _failure;  // why the last refused flush was refused
    // Keys of refused flushes, with the sequence of the refusal, to be written again.
    std::map<std::string, uint64_t, std::less<>> _lost;
    uint64_t _lostAll = 0;  // a refused flush that cleared the store (0: none)
    uint64_t _sequence = 0;
    std::map<uint64_t, Flush> _inFlight;
};

}  // namespace platform
