#pragma once
// Where the game keeps its files: $XDG_DATA_HOME/quorvale, else ~/.local/share/quorvale, unless
// the runner was told otherwise (--data-dir).
#include <string>
#include <string_view>

namespace platform {

class DataDir {
  public:
    // The directory in use (override, else the XDG location). Not created by this call.
    static std::string Path();
    // The XDG location, whatever the override: where a player's save lives unless told otherwise.
    static std::string Default();
    // A file inside the directory.
    static std::string File(std::string_view name);

    static void SetOverride(std::string path);
    static void ClearOverride();

    // Creates the directory (and its parents) when missing. False with a reason otherwise.
    static bool Ensure(std::string* error = nullptr);

    // Creates `path` and its missing parents.
    static bool MakeDirs(const std::string& path, std::string* error = nullptr);

    // One process per data directory: an exclusive lock on the file "quorvale.lock" in `dir`,
    // held until the process ends (or Unlock). A lock left by a process that has ended does not
    // count. HeldElsewhere names the other process in `detail`; Unavailable (no directory, or
    // one that cannot be written) gives the reason, and the caller goes on without the lock.
    enum class LockResult { Locked, HeldElsewhere, Unavailable };
    static constexpr const char* LockFileName = "quorvale.lock";
    static LockResult Lock(const std::string& dir, std::string* detail = nullptr);
    static void Unlock();
};

}  // namespace platform
