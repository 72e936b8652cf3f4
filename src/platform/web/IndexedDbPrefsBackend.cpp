/*
 * Keeps the game's preferences in a browser IndexedDB database, with a full copy in memory that
 * reads are served from. Open starts an asynchronous open; the script side reads and checks the
 * records, passes the good ones through a shared byte buffer, then reports one outcome that builds
 * either a live backend or a memory-only one. Commit changes the memory copy first and queues one
 * transaction for the flush, whose result arrives later under its sequence number. Refused keys
 * are remembered and written again with the next flush, so memory stays the authority on what the
 * store should hold.
 */
#include "platform/web/IndexedDbPrefsBackend.h"

#include <emscripten/emscripten.h>

#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/StoreNotices.h"

// The browser's side. Connections and transactions live in Module.qvIdb under small integer
// handles; answers come back through the exported functions below, from browser callbacks, so
// the game's code is never re-entered from inside one of its own calls. Keys and texts cross as
// UTF-8 bytes; bytes that are not UTF-8 are stored as a Uint8Array (a binary key for a key).

// clang-format off
EM_JS(void, qv_idb_init, (), {
    if (Module.qvIdb) return;
    var fatal = new TextDecoder("utf-8", {"fatal": true});
    var lib = {conns: {}, txns: {}, next: 1};
    lib.bytes = function(ptr, len) { return HEAPU8.slice(ptr, ptr + len); };
    lib.value = function(ptr, len) {
        var b = lib.bytes(ptr, len);
        // The fatal decoder throws on malformed UTF-8 instead of putting in replacement
        // characters, which could make two different binary keys equal.
        try { return fatal.decode(b); } catch (e) { return b; }
    };
    lib.key = function(ptr, len) {
        var v = lib.value(ptr, len);
        // A Uint8Array's buffer can stand for the key only because lib.bytes made its copy with
        // slice, so the buffer holds just those bytes. With subarray it would be the whole wasm
        // heap.
        return typeof v === "string" ? v : v.buffer;
    };
    lib.encode = function(v) {
        if (typeof v === "string") return new TextEncoder().encode(v);
        if (v instanceof ArrayBuffer) return new Uint8Array(v);
        // The offset and length matter: a view may cover only part of its buffer.
        return new Uint8Array(v.buffer, v.byteOffset, v.byteLength);
    };
    lib.isBytes = function(v) { return v instanceof ArrayBuffer || v instanceof Uint8Array; };
    lib.describe = function(e) {
        return e ? (e.name || "Error") + ": " + (e.message || String(e)) : "unknown";
    };
    // Hands bytes to the game: they land in its buffer, which the next call reads.
    lib.give = function(bytes) {
        // HEAPU8 must be looked up after this call, since resizing the buffer may grow the wasm
        // memory and replace the view. Each call overwrites what the previous one handed over.
        var p = Module["_quorvale_idb_buffer"](bytes.length);
        HEAPU8.set(bytes, p);
        return bytes.length;
    };
    Module.qvIdb = lib;
});
// clang-format on

// Opens the database, reads it, sets damaged records aside, then hands over the good records and
// the outcome: 0 open, 1 cannot be opened, 2 left untouched (newer or unreadable), 3 open but
// damaged records could not be set aside.
// clang-format off
EM_JS(void, qv_idb_open, (int token, const char* namePtr, int nameLen, int timeoutMs), {
    var lib = Module.qvIdb;
    var name = lib.value(namePtr, nameLen);
    var settled = false;
    var timer = 0;
    var conn = 0;
    function finish(status, damaged, detail, good) {
        // The timeout, a blocked open and the database's own events can all end up here. The first
        // one decides, and later ones are ignored.
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        // Any outcome but 0 leads to a memory-only backend, which has no connection to close, so
        // the connection is closed here and 0 is passed on.
        if (status !== 0 && conn) {
            lib.conns[conn].close();
            delete lib.conns[conn];
            conn = 0;
        }
        // Records go before the outcome, because quorvale_idb_opened removes the entry that
        // collects them. Key and text share one buffer, split by the key length: a 3 byte key with
        // a 5 byte text makes 8 bytes, and the text starts at offset 3.
        if (good) {
            for (var i = 0; i < good.length; i++) {
                var k = lib.encode(good[i][0]);
                var v = good[i][1];
                var t = v["type"];
                var text = t === 2 ? lib.encode(v["value"]) : new Uint8Array(0);
                var all = new Uint8Array(k.length + text.length);
                all.set(k, 0);
                all.set(text, k.length);
                lib.give(all);
                Module["_quorvale_idb_record"](token, k.length, t, t === 2 ? 0 : v["value"], text.length);
            }
        }
        var n = lib.give(new TextEncoder().encode(detail || ""));
        // `done` may start the frame loop, which leaves by throwing "unwind": that is no error.
        try {
            Module["_quorvale_idb_opened"](token, conn, status, damaged, n);
        } catch (e) {
            if (e !== "unwind") throw e;
        }
    }
    function later(status, detail) { setTimeout(function() { finish(status, 0, detail, null); }, 0); }

    var idb = null;
    try { idb = globalThis.indexedDB; } catch (e) { return later(1, lib.describe(e)); }
    if (!idb) return later(1, "this browser has no IndexedDB");
    // Some browsers never answer an open (private modes); the boot must not wait for ever.
    timer = setTimeout(function() { finish(1, 0, "the browser did not open the database in time", null); },
                       timeoutMs);

    function readable(k, v) {
        if (typeof k !== "string" && !(k instanceof ArrayBuffer)) return false;
        if (v === null || typeof v !== "object") return false;
        var x = v["value"];
        // The number must fit the int32_t it is cast to in quorvale_idb_record: 2147483647 passes,
        // while 2147483648 and 1.5 count as damaged.
        if (v["type"] === 0) return Number.isInteger(x) && x >= -2147483648 && x <= 2147483647;
        if (v["type"] === 1) return typeof x === "number";
        if (v["type"] === 2) return typeof x === "string" || lib.isBytes(x);
        return false;
    }

    // Copies the damaged records into the first "<name>.damaged.<n>" that did not exist, made and
    // filled in one upgrade, so a copy is whole or absent and never lands on an earlier one.
    function setAside(db, good, badKeys, badValues, n) {
        // Each try takes the next number, from 1 up to 1000. Once the open has timed out the work
        // stops here, as its outcome can no longer be delivered.
        if (settled) return;
        if (n > 1000) return finish(3, badKeys.length, "no free name to keep them under", good);
        var asideName = name + ".damaged." + n;
        var made = false;
        var req;
        try {
            req = idb.open(asideName, 1);
        } catch (e) {
            return finish(3, badKeys.length, lib.describe(e), good);
        }
        req.onupgradeneeded = function(ev) {
            // Version 0 means the database did not exist before. When it does exist at version 1
            // no upgrade runs, made stays false, and onsuccess moves on to the next number.
            if (ev.oldVersion !== 0) return;
            made = true;
            try {
                var st = req.result.createObjectStore("prefs");
                for (var i = 0; i < badKeys.length; i++) st.put(badValues[i], badKeys[i]);
            } catch (e) {
                // Aborting the upgrade undoes the new database and makes the open fail, so onerror
                // ends with status 3 and the damaged records stay where they were.
                made = false;
                req.transaction.abort();
            }
        };
        req.onsuccess = function() {
            req.result.close();
            if (!made) return setAside(db, good, badKeys, badValues, n + 1);
            removeDamaged(db, good, badKeys, asideName);
        };
        req.onerror = function(ev) {
            ev.preventDefault();
            // A VersionError means that name is already taken by a database of a higher version,
            // so it counts as occupied and the next number is tried.
            if (req.error && req.error.name === "VersionError")
                return setAside(db, good, badKeys, badValues, n + 1);
            finish(3, badKeys.length, asideName + ": " + lib.describe(req.error), good);
        };
    }

    // Only once their copy stands do the damaged records leave the store.
    function removeDamaged(db, good, badKeys, asideName) {
        if (settled) return;
        var detail = "kept in " + asideName;
        try {
            var tx = db.transaction("prefs", "readwrite");
            var st = tx.objectStore("prefs");
            for (var i = 0; i < badKeys.length; i++) st.delete(badKeys[i]);
            tx.oncomplete = function() { finish(0, badKeys.length, detail, good); };
            tx.onabort = function() {
                var why = lib.describe(tx.error);
                // A failed removal is still status 0: the copy stands and the main store can be
                // used. The detail text carries the reason to the log.
                finish(0, badKeys.length, detail + "; still in the store too (" + why + ")", good);
            };
        } catch (e) {
            finish(0, badKeys.length, detail + "; still in the store too (" + lib.describe(e) + ")", good);
        }
    }

    function read(db) {
        try {
            var tx = db.transaction("prefs", "readonly");
            var st = tx.objectStore("prefs");
            // Both requests run in one transaction and return their results in key order, so index
            // i in keys and in values belongs to the same record. The results are read only once
            // the transaction completes.
            var keys = st.getAllKeys();
            var values = st.getAll();
            tx.oncomplete = function() {
                var good = [];
                var badKeys = [];
                var badValues = [];
                for (var i = 0; i < keys.result.length; i++) {
                    if (readable(keys.result[i], values.result[i])) {
                        good.push([keys.result[i], values.result[i]]);
                    } else {
                        badKeys.push(keys.result[i]);
                        badValues.push(values.result[i]);
                    }
                }
                if (badKeys.length === 0) return finish(0, 0, "", good);
                setAside(db, good, badKeys, badValues, 1);
            };
            tx.onabort = function() { finish(2, 0, "cannot be read: " + lib.describe(tx.error), null); };
        } catch (e) {
            finish(2, 0, "cannot be read: " + lib.describe(e), null);
        }
    }

    var req;
    try { req = idb.open(name, 1); } catch (e) { clearTimeout(timer); return later(1, lib.describe(e)); }
    req.onupgradeneeded = function() {
        var db = req.result;
        // A database that is new gets its store here, before onsuccess runs.
        if (!db.objectStoreNames.contains("prefs")) db.createObjectStore("prefs");
    };
    req.onblocked = function() { finish(1, 0, "another page of this site holds the database", null); };
    req.onerror = function(ev) {
        ev.preventDefault();
        var e = req.error;
        // VersionError means the stored version is higher than 1. It becomes status 2, so the
        // player hears that the data is left alone and not that there is none.
        finish(e && e.name === "VersionError" ? 2 : 1, 0, lib.describe(e), null);
    };
    req.onsuccess = function() {
        var db = req.result;
        // The open can still succeed after the timeout or a blocked notice has settled the matter;
        // nobody would own the connection then, so it is closed.
        if (settled) return db.close();
        // A newer build of the game asking to upgrade gets the database.
        db.onversionchange = function() { db.close(); };
        if (!db.objectStoreNames.contains("prefs")) {
            db.close();
            return finish(2, 0, "the database has no store \"prefs\"", null);
        }
        // Handles start at 1, which leaves 0 free to mean no connection or no transaction.
        // Connections and transactions draw from the same counter.
        conn = lib.next++;
        lib.conns[conn] = db;
        read(db);
    };
});
// clang-format on

// A readwrite transaction for one flush; 0 when none could be made. Its answer comes back through
// quorvale_idb_answered.
// clang-format off
EM_JS(int, qv_idb_begin, (int conn, double sequence, int clear), {
    var lib = Module.qvIdb;
    var db = lib.conns[conn];
    if (!db) return 0;
    try {
        // This throws when the connection has been closed, for instance by onversionchange; the
        // catch turns that into 0 and Commit reports the flush as refused. Relaxed durability lets
        // the browser report completion before the data has reached the disk.
        var tx = db.transaction("prefs", "readwrite", {"durability": "relaxed"});
        var st = tx.objectStore("prefs");
        // The wipe shares the transaction with the writes that follow, so if any of them fails the
        // abort brings the old records back.
        if (clear) st.clear();
        var id = lib.next++;
        lib.txns[id] = {tx: tx, st: st};
        var answer = function(ok) {
            delete lib.txns[id];
            var e = tx.error;
            var n = lib.give(new TextEncoder().encode(ok ? "" : lib.describe(e)));
            var quota = e && e.name === "QuotaExceededError";
            Module["_quorvale_idb_answered"](conn, sequence, ok ? 1 : 0, quota ? 1 : 0, n);
        };
        tx.oncomplete = function() { answer(true); };
        // A failed request that nobody handles aborts its transaction, so this one handler covers
        // failed writes, a full quota and an explicit abort.
        tx.onabort = function() { answer(false); };
        return id;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, qv_idb_put, (int txn, const char* key, int keyLen, int type, double number, const char* text,
                        int textLen), {
    var lib = Module.qvIdb;
    var t = lib.txns[txn];
    if (!t) return 0;
    try {
        // Only type 2 carries text; for types 0 and 1 the text pointer is null and the number is
        // stored.
        var value = type === 2 ? lib.value(text, textLen) : number;
        t.st.put({"type": type, "value": value}, lib.key(key, keyLen));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, qv_idb_delete, (int txn, const char* key, int keyLen), {
    var lib = Module.qvIdb;
    var t = lib.txns[txn];
    if (!t) return 0;
    try {
        t.st.delete(lib.key(key, keyLen));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Ends the flush at once rather than when the browser gets round to it.
// clang-format off
EM_JS(void, qv_idb_end, (int txn, int abort), {
    var t = Module.qvIdb.txns[txn];
    if (!t) return;
    try {
        // An abort undoes every write of the flush. Where the browser has no commit method, the
        // transaction finishes by itself once its requests are done.
        if (abort) t.tx.abort();
        else if (t.tx.commit) t.tx.commit();
    } catch (e) {
    }
});
// clang-format on

// Pending transactions still finish: IndexedDB closes a connection after them.
// clang-format off
EM_JS(void, qv_idb_close, (int conn), {
    var lib = Module.qvIdb;
    if (!lib || !lib.conns[conn]) return;
    lib.conns[conn].close();
    delete lib.conns[conn];
});
// clang-format on

namespace platform {
namespace {

constexpr int kOpenTimeoutMs = 10000;

// The store when the browser's cannot be used: what could be read, in memory; every commit fails
// with the reason the player was told, so it is not told again in other words.
class UnavailablePrefsBackend final : public PrefsBackend {
  public:
    UnavailablePrefsBackend(PrefsMap data, std::string problem)
        : _data(std::move(data)), _problem(std::move(problem)) {}
    PrefsMap Load(std::string& problem) override {
        problem = _problem;
        return _data;
    }
    bool Commit(const PrefsChanges&, std::string& problem) override {
        problem = _problem;
        return false;
    }
    bool Writable() const override { return false; }

  private:
    PrefsMap _data;
    std::string _problem;
};

struct Opening {
    std::string name;
    IndexedDbPrefsBackend::OpenDone done;
    PrefsMap data;
};

// One buffer serves every message from the script side, so its content must be used or copied
// before the next quorvale_idb_buffer call.
std::vector<char>& Buffer() {
    static std::vector<char> buffer;
    return buffer;
}

std::map<int, Opening>& Openings() {
    static std::map<int, Opening> openings;
    return openings;
}

}  // namespace

struct IndexedDbAnswers {
    // The live backends by connection handle. The pointers do not own: the destructor removes its
    // entry, so an answer that comes after a backend is gone finds nothing and is dropped.
    static std::map<int, IndexedDbPrefsBackend*>& Live() {
        static std::map<int, IndexedDbPrefsBackend*> live;
        return live;
    }

    static std::unique_ptr<PrefsBackend> Make(int connection, std::string name, PrefsMap data,
                                              std::string problem) {
        auto* backend =
            new IndexedDbPrefsBackend(connection, std::move(name), std::move(data), std::move(problem));
        Live()[connection] = backend;
        return std::unique_ptr<PrefsBackend>(backend);
    }

    static void Answered(int connection, uint64_t sequence, bool ok, bool quota, std::string detail) {
        auto it = Live().find(connection);
        if (it != Live().end()) it->second->Answered(sequence, ok, quota, detail);
    }
};

}  // namespace platform

using platform::IndexedDbAnswers;
using platform::PrefsMap;

extern "C" {

EMSCRIPTEN_KEEPALIVE char* quorvale_idb_buffer(int size) {
    std::vector<char>& b = platform::Buffer();
    // The extra byte keeps the vector from being empty, so a message of length 0 still gets a
    // valid pointer.
    b.resize(static_cast<size_t>(size) + 1);
    return b.data();
}

EMSCRIPTEN_KEEPALIVE void quorvale_idb_record(int token, int keyLen, int type, double number, int textLen) {
    auto it = platform::Openings().find(token);
    // Records for a token that has no pending open are dropped.
    if (it == platform::Openings().end()) return;
    const char* bytes = platform::Buffer().data();
    std::string key(bytes, static_cast<size_t>(keyLen));
    PrefsMap& data = it->second.data;
    if (type == 0) {
        data.insert_or_assign(std::move(key), static_cast<int32_t>(number));
    } else if (type == 1) {
        data.insert_or_assign(std::move(key), static_cast<float>(number));
    } else {
        data.insert_or_assign(std::move(key), std::string(bytes + keyLen, static_cast<size_t>(textLen)));
    }
}

EMSCRIPTEN_KEEPALIVE void quorvale_idb_opened(int token, int connection, int status, int damaged,
                                              int detailLen) {
    auto it = platform::Openings().find(token);
    if (it == platform::Openings().end()) return;
    // The entry is moved out and erased before the callback runs, because the callback may leave
    // by throwing and never come back to clean up.
    platform::Opening opening = std::move(it->second);
    platform::Openings().erase(it);
    // Copied out of the shared buffer now, since later calls may overwrite it.
    const std::string detail(platform::Buffer().data(), static_cast<size_t>(detailLen));
    const std::string& name = opening.name;
    using platform::Debug;
    std::string problem;
    std::unique_ptr<platform::PrefsBackend> backend;
    if (status == 0) {
        if (damaged > 0) {
            Debug::LogError("The save database " + name + " held " + std::to_string(damaged) +
                            " records that could not be read; they were " + detail + ".");
            // Must be decided before the data is moved into the backend below. If 3 of 10 records
            // were damaged the player gets the part notice; if all were, the damaged notice.
            problem = opening.data.empty() ? platform::kDamagedNotice : platform::kPartNotice;
        }
        backend = IndexedDbAnswers::Make(connection, name, std::move(opening.data), problem);
    } else {
        if (status == 1) {
            Debug::LogError("The save database " + name + " cannot be opened (" + detail +
                            "); progress is kept in memory only and will not be saved.");
            problem = platform::kNoSaveNotice;
        } else if (status == 2) {
            Debug::LogError("The save database " + name + " cannot be read here (" + detail +
                            "); it is left as it is and progress is kept in memory only.");
            problem = platform::kStuckNotice;
        } else {
            Debug::LogError("The save database " + name + " held " + std::to_string(damaged) +
                            " records that could not be read and could not be kept aside (" + detail +
                            "); it is left as it is and progress is kept in memory only.");
            problem = platform::kStuckNotice;
        }
        // After status 3 this holds the good records, so the player sees them for this session;
        // after 1 and 2 the map is empty.
        backend = std::make_unique<platform::UnavailablePrefsBackend>(std::move(opening.data), problem);
    }
    if (opening.done) opening.done(std::move(backend), problem);
}

EMSCRIPTEN_KEEPALIVE void quorvale_idb_answered(int connection, double sequence, int ok, int quota,
                                                int detailLen) {
    // The sequence crosses as a double, which is exact up to 2 to the power 53.
    IndexedDbAnswers::Answered(connection, static_cast<uint64_t>(sequence), ok != 0, quota != 0,
                               std::string(platform::Buffer().data(), static_cast<size_t>(detailLen)));
}

}  // extern "C"

namespace platform {

void IndexedDbPrefsBackend::Open(std::string databaseName, OpenDone done) {
    static int nextToken = 0;
    const int token = ++nextToken;
    qv_idb_init();
    Opening& opening = Openings()[token];
    opening.name = std::move(databaseName);
    opening.done = std::move(done);
    // The name is read from memory during this call, and the entry cannot vanish meanwhile: even
    // immediate failures are reported through setTimeout, after the call has returned.
    qv_idb_open(token, opening.name.data(), static_cast<int>(opening.name.size()), kOpenTimeoutMs);
}

IndexedDbPrefsBackend::IndexedDbPrefsBackend(int connection, std::string name, PrefsMap data,
                                             std::string problem)
    : _connection(connection),
      _name(std::move(name)),
      _data(std::move(data)),
      _openProblem(std::move(problem)) {}

IndexedDbPrefsBackend::~IndexedDbPrefsBackend() {
    // Leaves the live map first, so answers to transactions still finishing after the close no
    // longer reach this object.
    IndexedDbAnswers::Live().erase(_connection);
    qv_idb_close(_connection);
}

PrefsMap IndexedDbPrefsBackend::Load(std::string& problem) {
    // Reports only trouble met while opening; trouble with later writes comes back from Commit.
    problem = _openProblem;
    return _data;
}

// False from the first refused flush until later ones have repaired every lost key and any refused
// wipe.
bool IndexedDbPrefsBackend::Writable() const { return _lost.empty() && _lostAll == 0; }

bool IndexedDbPrefsBackend::Commit(const PrefsChanges& changes, std::string& problem) {
    // The wipe comes before the entries, so values set in the same flush survive it. Memory is
    // changed even if the store then refuses, which is what lets a later flush write the missing
    // values.
    if (changes.DeleteAll) _data.clear();
    for (const auto& [key, value] : changes.Entries) {
        if (value) {
            _data.insert_or_assign(key, *value);
        } else if (auto it = _data.find(key); it != _data.end()) {
            _data.erase(it);
        }
    }
    // What the game holds is written for every key of this flush and of every refused one; a
    // refused wipe is repaired only by writing the whole store again.
    Flush flush;
    // If the flush with key a was refused and this one changes only b, both a and b are written. A
    // full rewrite needs no key list, so keys stays empty then.
    flush.all = changes.DeleteAll || _lostAll != 0;
    if (!flush.all) {
        for (const auto& entry : changes.Entries) flush.keys.insert(entry.first);
        for (const auto& entry : _lost) flush.keys.insert(entry.first);
    }
    const uint64_t sequence = ++_sequence;
    const int txn = qv_idb_begin(_connection, static_cast<double>(sequence), flush.all ? 1 : 0);
    bool queued = txn != 0;
    auto write = [&](const std::string& key) {
        auto it = _data.find(key);
        // A key missing from memory was deleted, so it is deleted in the store as well. The
        // current state decides, and a refused deletion is repeated the same way as a refused
        // write.
        if (it == _data.end()) return qv_idb_delete(txn, key.data(), static_cast<int>(key.size())) != 0;
        const PrefsValue& v = it->second;
        // The variant's index is the type number kept in the store, and quorvale_idb_record reads
        // it back. Reordering the variant's alternatives would make existing records load wrongly.
        const int type = static_cast<int>(v.index());
        if (const std::string* text = std::get_if<std::string>(&v))
            return qv_idb_put(txn, key.data(), static_cast<int>(key.size()), type, 0, text->data(),
                              static_cast<int>(text->size())) != 0;
        const double number = type == 0 ? std::get<int32_t>(v) : static_cast<double>(std::get<float>(v));
        return qv_idb_put(txn, key.data(), static_cast<int>(key.size()), type, number, nullptr, 0) != 0;
    };
    if (queued && flush.all) {
        // Stops at the first refused record, since the whole transaction is then aborted.
        for (auto it = _data.begin(); queued && it != _data.end(); ++it) queued = write(it->first);
    } else {
        for (auto it = flush.keys.begin(); queued && it != flush.keys.end(); ++it) queued = write(*it);
    }
    // One refused record aborts all of them, so the store never holds half a flush.
    if (txn != 0) qv_idb_end(txn, queued ? 0 : 1);
    if (!queued) {
        // Refused on the spot (the connection is gone): as if refused later.
        _inFlight[sequence] = std::move(flush);
        // Answered takes the flush out of _inFlight, so when the browser later reports the abort
        // under the same sequence, it finds no entry and the failure is not counted twice.
        Answered(sequence, false, false, txn == 0 ? "no transaction could be made" : "a record was refused");
        problem = _failure;
        return false;
    }
    // Registering after the transaction has been ended is early enough, because answers arrive
    // only from later browser callbacks.
    _inFlight[sequence] = std::move(flush);
    // The flush is queued, but an earlier loss is not yet known to be repaired, so the caller
    // still hears of the failure. A true result means queued, not written.
    if (!Writable()) {
        problem = _failure;
        return false;
    }
    return true;
}

void IndexedDbPrefsBackend::Answered(uint64_t sequence, bool ok, bool quota, const std::string& detail) {
    auto it = _inFlight.find(sequence);
    if (it == _inFlight.end()) return;
    Flush flush = std::move(it->second);
    _inFlight.erase(it);
    if (!ok) {
        // Logs only the first refusal of a failing spell; those that follow update the records
        // without repeating the message.
        if (_lost.empty() && _lostAll == 0)
            Debug::LogError("The save data could not be written to " + _name + " (" + detail + ").");
        _failure = quota ? kFullNotice : kWriteNotice;
        if (flush.all) _lostAll = sequence;
        // Keeps the latest refused sequence for each key, so that only a flush made after it can
        // clear the key.
        for (const std::string& key : flush.keys) _lost.insert_or_assign(key, sequence);
        return;
    }
    // A key is repaired by a later flush that wrote it; the browser answers in order.
    const bool wasFailing = !Writable();
    // With flushes 5 and 6 both carrying key a, a refusal of 5 marks a with 5 and the success of 6
    // clears it, as 5 < 6. If 5 succeeds and 6 is refused, a stays marked with 6 until a later
    // flush lands.
    if (flush.all && _lostAll < sequence) _lostAll = 0;
    for (auto lost = _lost.begin(); lost != _lost.end();) {
        if (lost->second < sequence && (flush.all || flush.keys.count(lost->first)))
            lost = _lost.erase(lost);
        else
            ++lost;
    }
    if (wasFailing && Writable()) Debug::LogWarning("The save data reaches " + _name + " again.");
}

}  // namespace platform
