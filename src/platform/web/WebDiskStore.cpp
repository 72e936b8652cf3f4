// The browser has no data directory on disk: the run's store stays in memory here, and the web
// front end installs the IndexedDB store itself (WebMain.cpp) before the boot reads a record.
#include "platform/Prefs.h"
#include "platform/SqlitePrefsBackend.h"

namespace platform {

void SqlitePrefsBackend::InstallInDataDir() { Prefs::Install(nullptr); }

}  // namespace platform
