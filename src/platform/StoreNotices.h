#pragma once
// What the player is told about the save, in the same words whichever store keeps it (the
// native file or the browser's database); the details go to the log.
namespace platform {

inline constexpr const char* kDamagedNotice =
    "Your save could not be read. It was kept aside and a new save was started.";
inline constexpr const char* kPartNotice = "Part of your save could not be read and was kept aside.";
inline constexpr const char* kStuckNotice =
    "Your save could not be read: it is left untouched and progress will not be kept.";
inline constexpr const char* kNoSaveNotice =
    "The game cannot save in its data folder: progress will not be kept.";
inline constexpr const char* kFullNotice = "The disk is full: the game cannot save now and will keep trying.";
inline constexpr const char* kWriteNotice = "The game could not save. It will keep trying.";

}  // namespace platform
