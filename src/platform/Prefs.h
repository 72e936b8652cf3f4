#pragma once
// The persistent key-value store: 32-bit integers, floats and texts under string keys. Writes
// stay in memory until Save(), which hands every change since the last Save to the back end as
// one unit. Each key holds one kind; reading it as another kind gives the default.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Event.h"

namespace platform {

enum class PrefsKind { Int = 0, Float = 1, String = 2 };

using PrefsValue = std::variant<int32_t, float, std::string>;
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;

// What one Save hands to the back end: optionally a wipe, then sets (value) and deletes (none).
struct PrefsChanges {
    bool DeleteAll = false;
    std::map<std::string, std::optional<PrefsValue>, std::less<>> Entries;
    bool Empty() const { return !DeleteAll && Entries.empty(); }
};

class PrefsBackend {
  public:
    virtual ~PrefsBackend() = default;
    // Reads everything stored. A problem the player should hear of goes into `problem`; what
    // could be read is still returned.
    virtual PrefsMap Load(std::string& problem) = 0;
    // Applies the changes all together or not at all; true once they are committed (they outlive
    // the process; the back end says what they survive beyond that).
    virtual bool Commit(const PrefsChanges& changes, std::string& problem) = 0;
    // False when commits cannot reach lasting storage (a read-only or missing store).
    virtual bool Writable() const { return true; }
};

class Prefs {
  public:
    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // False when the key is absent or holds another kind.
    static bool TryGetInt(std::string_view key, int32_t& out);
    static bool TryGetFloat(std::string_view key, float& out);
    static bool TryGetString(std::string_view key, std::string& out);
    static std::optional<PrefsKind> KindOf(std::string_view key);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the pending changes. True when they are on disk (or there were none). On failure
    // the changes stay pending and the next Save tries again.
    static bool Save();
    static bool HasPendingChanges();
    // True while what the game holds is kept: the back end can write and nothing waits unsaved.
    static bool IsKeepingProgress();

    // Saves made while one of these lives are held and written as one unit when the outermost
    // ends, so records that change together (coins and the claim that paid them) reach the disk
    // together or not at all. A held Save answers true; a failing write at the end is reported
    // as any failing Save is, and stays pending.
    class SaveScope {
      public:
        SaveScope();
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;
    };

    // Replaces the back end and reloads everything from it; unsaved changes are dropped.
    // nullptr installs a fresh in-memory back end.
    static void Install(std::unique_ptr<PrefsBackend> backend);
    static PrefsBackend* Backend();
    // Every value held now, saved or not (a recording keeps the save a run started from).
    static PrefsMap Snapshot();

    // Saves, then drops the back end (closing its file).
    static void Shutdown();

    // The last storage problem the player should be told of ("" when none), and a hook for the
    // in-game message. The text is kept until cleared, so a screen opened later can show it.
    static const std::string& LastProblem();
    static void ClearProblem();
    static Event<std::string> OnProblem;
};

}  // namespace platform
