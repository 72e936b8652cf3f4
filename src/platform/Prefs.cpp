/*
 * Keeps every preference in memory and queues the changes for a replaceable back end. Reads look
 * only at the in-memory map; writes and deletes update that map and the pending set together, so
 * the game sees a change before it is stored. Save commits the pending set as one unit and empties
 * it only on success, while live SaveScopes put that commit off. All of this lives in one shared
 * state without locking, so calls must not overlap between threads.
 */
#include "platform/Prefs.h"

#include <cstring>

#include "platform/Log.h"
#include "platform/MemoryPrefsBackend.h"

namespace platform {

Event<std::string> Prefs::OnProblem;

namespace {

struct State {
    std::unique_ptr<PrefsBackend> backend;
    PrefsMap values;  // what the game sees: the stored data plus pending changes
    // Holds one entry per key, the latest: setting a key to 1, then 2, commits only 2.
    PrefsChanges pending;
    std::string lastProblem;
    std::string lastReported;  // cleared by a successful save, so a new failure is told again
    bool saveFailing = false;
    int saveHolds = 0;      // live SaveScopes
    bool saveHeld = false;  // a Save was asked for under them
};

// Supplies an in-memory back end whenever there is none, so the store also works before Install
// and after Shutdown.
State& S() {
    static State state;
    if (!state.backend) state.backend = std::make_unique<MemoryPrefsBackend>();
    return state;
}

// Decides whether a write changes anything. With plain == a stored NaN would never equal itself
// and would be queued again on every write, and replacing 0 with -0 would be lost.
bool SameValue(const PrefsValue& a, const PrefsValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;  // keeps -0 and NaN payloads apart
    }
    return a == b;
}

void Put(std::string_view key, PrefsValue value) {
    State& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // An unchanged value queues nothing, so a later Save has no work to do for it. Writing
        // another kind counts as a change and replaces the old one.
        if (SameValue(it->second, value)) return;
        it->second = value;
    } else {
        s.values.emplace(std::string(key), value);
    }
    s.pending.Entries.insert_or_assign(std::string(key), std::optional<PrefsValue>(std::move(value)));
}

template <typename T>
bool TryGet(std::string_view key, T& out) {
    State& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return false;
    // Null when the key holds another kind; `out` is then left as it was.
    const T* v = std::get_if<T>(&it->second);
    if (!v) return false;
    out = *v;
    return true;
}

void Report(const std::string& problem) {
    State& s = S();
    // Both texts are set before the listeners run, so one that asks for LastProblem gets this
    // problem.
    s.lastProblem = problem;
    s.lastReported = problem;
    Debug::LogError(problem);
    Prefs::OnProblem.Invoke(problem);
}

}  // namespace

void Prefs::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    int32_t v = defaultValue;
    return TryGet(key, v) ? v : defaultValue;
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    float v = defaultValue;
    return TryGet(key, v) ? v : defaultValue;
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string v;
    return TryGet(key, v) ? v : std::string(defaultValue);
}

bool Prefs::TryGetInt(std::string_view key, int32_t& out) { return TryGet(key, out); }
bool Prefs::TryGetFloat(std::string_view key, float& out) { return TryGet(key, out); }
bool Prefs::TryGetString(std::string_view key, std::string& out) { return TryGet(key, out); }

std::optional<PrefsKind> Prefs::KindOf(std::string_view key) {
    State& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    // Relies on PrefsKind numbering its values in the order of the variant's alternatives; change
    // both together.
    return static_cast<PrefsKind>(it->second.index());
}

bool Prefs::HasKey(std::string_view key) {
    State& s = S();
    return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    State& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    // An empty optional marks the delete and replaces any queued set of the same key.
    s.pending.Entries.insert_or_assign(std::string(key), std::nullopt);
}

void Prefs::DeleteAll() {
    State& s = S();
    s.values.clear();
    // Earlier changes are pointless once everything is wiped. Later ones are kept beside the flag:
    // set a, DeleteAll, set b leaves a wipe followed by b alone.
    s.pending.Entries.clear();
    s.pending.DeleteAll = true;
}

bool Prefs::Save() {
    State& s = S();
    if (s.pending.Empty()) return true;
    // Only noted here; the last SaveScope to end makes the real call.
    if (s.saveHolds > 0) {
        s.saveHeld = true;
        return true;
    }
    std::string problem;
    if (!s.backend->Commit(s.pending, problem)) {
        // Told once per run of failures, not once per frame.
        if (problem.empty()) problem = "The save data could not be written.";
        // A different reason is reported even in the middle of a run of failures.
        if (problem != s.lastReported) Report(problem);
        s.saveFailing = true;
        return false;
    }
    if (s.saveFailing) Debug::LogWarning("Save data is being written again.");
    s.saveFailing = false;
    s.lastReported.clear();
    // Reached only after a successful commit; a failure returns earlier and keeps the changes for
    // the next try.
    s.pending = PrefsChanges{};
    return true;
}

bool Prefs::HasPendingChanges() { return !S().pending.Empty(); }

bool Prefs::IsKeepingProgress() { return S().backend->Writable() && S().pending.Empty(); }

Prefs::SaveScope::SaveScope() { ++S().saveHolds; }

Prefs::SaveScope::~SaveScope() {
    State& s = S();
    // Inner scopes only lower the count. The outermost one writes, and only if a Save was asked
    // for meanwhile.
    if (--s.saveHolds > 0 || !s.saveHeld) return;
    s.saveHeld = false;
    Save();
}

void Prefs::Install(std::unique_ptr<PrefsBackend> backend) {
    State& s = S();
    s.backend = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
    s.pending = PrefsChanges{};
    s.saveFailing = false;
    // Forgets the old back end's failures, so the new one's first problem is reported even if its
    // text is the same.
    s.lastReported.clear();
    std::string problem;
    s.values = s.backend->Load(problem);
    if (!problem.empty()) Report(problem);
}

PrefsBackend* Prefs::Backend() { return S().backend.get(); }

PrefsMap Prefs::Snapshot() { return S().values; }

void Prefs::Shutdown() {
    // Has to come first, since the back end and the pending changes are dropped below.
    Save();
    State& s = S();
    s.backend.reset();
    s.values.clear();
    s.pending = PrefsChanges{};
}

// Refers to the live text, which the next problem or ClearProblem changes; copy it to keep it.
const std::string& Prefs::LastProblem() { return S().lastProblem; }
void Prefs::ClearProblem() { S().lastProblem.clear(); }

}  // namespace platform
