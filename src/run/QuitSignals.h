#pragma once
// SIGTERM and SIGINT ask the program to quit the way closing the window does: the handler only
// raises a flag, and the frame loop ends at its next check and runs the quit path (the last
// save, the state dump). A second signal while quitting ends the program at once.
namespace run {

void InstallQuitSignals();
bool QuitRequested();

}  // namespace run
