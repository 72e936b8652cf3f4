/*
 * Applies batches of changes to a map in memory and returns a copy of that map on Load.
 */
#include "platform/MemoryPrefsBackend.h"

namespace platform {

PrefsMap MemoryPrefsBackend::Load(std::string& problem) { return _data; }

bool MemoryPrefsBackend::Commit(const PrefsChanges& changes, std::string& problem) {
    // Checked before anything changes, so a failed commit leaves data and count untouched.
    if (_fail) {
        problem = "The save data could not be written.";
        return false;
    }
    // Clearing comes first so that values in the same batch survive it.
    if (changes.DeleteAll) _data.clear();
    for (const auto& [key, value] : changes.Entries) {
        if (value) {
            _data.insert_or_assign(key, *value);
        } else if (auto it = _data.find(key); it != _data.end()) {
            _data.erase(it);
        }
    }
    ++_commits;
    return true;
}

}  // namespace platform
