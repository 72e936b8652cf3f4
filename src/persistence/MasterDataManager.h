#pragma once
// Loads the CSV tables needed at start-up (the name table) once per process. The boot waits for
// IsInitialized; a table that cannot be read ends the load with LoadError set instead, so the
// boot can stop with that message rather than wait for ever.
#include <string>

#include "platform/Component.h"

class MasterDataManager : public platform::Component {
  public:
    static inline bool IsInitialized = false;
    // Names the file and the line when the start-up load failed; empty otherwise.
    static inline std::string LoadError;
    static bool IsLoadEnded() { return IsInitialized || !LoadError.empty(); }

    // The first enable loads, unless the tables are already loaded.
    void OnEnable() override;

    // The same load without a scene object; completes inside the call. True once initialised.
    static bool LoadStartupTables();
    static void FormatAllData();
    // Forgets the loaded tables and the state above.
    static void Reset();

  private:
    bool _isFirstEnable = true;
};
