#include "platform/Prefs.h"

#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "platform/MemoryPrefsBackend.h"

namespace platform {

Event<std::string> Prefs::OnProblem;

namespace {

struct State {
    std::unique_ptr<PrefsBackend> backend;
    PrefsMap values;  // what the game sees: the stored data plus pending changes
    PrefsChanges pending;
    // Entries of the change list from earlier saves, kept with their keys and texts for the next
    // ones: the shop flushes the same few keys every frame, and a fresh entry and key for each
    // would be allocations in every frame that sells.
    std::vector<decltype(PrefsChanges::Entries)::node_type> spare;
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

bool SameValue(const PrefsValue& a, int32_t b) { return a.index() == 0 && std::get<int32_t>(a) == b; }
bool SameValue(const PrefsValue& a, float b) {
    const float* fa = std::get_if<float>(&a);
    return fa && std::memcmp(fa, &b, sizeof b) == 0;  // keeps -0 and NaN payloads apart
}
bool SameValue(const PrefsValue& a, std::string_view b) {
    const std::string* sa = std::get_if<std::string>(&a);
    return sa && *sa == b;
}

// Into a text already held, the text reuses its room.
void Assign(PrefsValue& to, int32_t v) { to = v; }
void Assign(PrefsValue& to, float v) { to = v; }
void Assign(PrefsValue& to, std::string_view v) {
    if (std::string* text = std::get_if<std::string>(&to))
        text->assign(v);
    else
        to = std::string(v);
}

// Records a change of `key` (to `value`, or its removal when null) for the next Save.
void Pend(std::string_view key, const PrefsValue* value) {
    State& s = S();
    auto set = [value](std::optional<PrefsValue>& to) {
        if (!value)
            to.reset();
        else if (to)
            *to = *value;  // the same kind assigns in place, a text into its room
        else
            to.emplace(*value);
    };
    auto& entries = s.pending.Entries;
    if (auto it = entries.find(key); it != entries.end()) {
        set(it->second);
        return;
    }
    if (s.spare.empty()) {
        entries.emplace(std::string(key), value ? std::optional<PrefsValue>(*value) : std::nullopt);
        return;
    }
    auto node = std::move(s.spare.back());
    s.spare.pop_back();
    node.key().assign(key);
    set(node.mapped());
    entries.insert(std::move(node));
}

// Empties the change list, keeping its entries for later ones.
void KeepEntries(State& s) {
    auto& entries = s.pending.Entries;
    while (!entries.empty()) s.spare.push_back(entries.extract(entries.begin()));
}

template <typename V>  // int32_t, float or std::string_view
void Put(std::string_view key, V value) {
    State& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (SameValue(it->second, value)) return;
        Assign(it->second, value);
    } else {
        PrefsValue v;
        Assign(v, value);
        it = s.values.emplace(std::string(key), std::move(v)).first;
    }
    Pend(key, &it->second);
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
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, value); }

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
    Pend(key, nullptr);
}

void Prefs::DeleteAll() {
    State& s = S();
    s.values.clear();
    KeepEntries(s);
    s.pending.DeleteAll = true;
}

bool Prefs::Save() {
    State& s = S();
    if (s.pending.Empty()) return true;
    if (s.saveHolds > 0) {
        s.saveHeld = true;
        return true;
    }
    std::string problem;
    if (!s.backend->Commit(s.pending, problem)) {
        // Told once per run of failures, not once per frame.
        if (problem.empty()) problem = "The save data could not be written.";
        if (problem != s.lastReported) Report(problem);
        s.saveFailing = true;
        return false;
    }
    if (s.saveFailing) Debug::LogWarning("Save data is being written again.");
    s.saveFailing = false;
    s.lastReported.clear();
    KeepEntries(s);
    s.pending.DeleteAll = false;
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
    Save();
    State& s = S();
    s.backend.reset();
    s.values.clear();
    s.pending = PrefsChanges{};
    s.spare.clear();
}

// Refers to the live text, which the next problem or ClearProblem changes; copy it to keep it.
const std::string& Prefs::LastProblem() { return S().lastProblem; }
void Prefs::ClearProblem() { S().lastProblem.clear(); }

}  // namespace platform
