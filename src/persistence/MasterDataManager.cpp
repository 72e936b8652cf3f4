/*
 * Runs the start-up load once and keeps its outcome in static state: a load ends with either
 * IsInitialized or LoadError set, and both block another load until Reset. The component and the
 * static entry share that state.
 */
#include "persistence/MasterDataManager.h"

#include "persistence/MasterDataLoader.h"
#include "persistence/MasterNameData.h"
#include "persistence/MasterShopData.h"
#include "platform/Log.h"

void MasterDataManager::OnEnable() {
    if (!_isFirstEnable) return;
    _isFirstEnable = false;
    LoadStartupTables();
}

bool MasterDataManager::LoadStartupTables() {
    if (IsInitialized) return true;
    // A failed load can leave rows in AllData, and the loader reports a table that already holds
    // rows as loaded, so a second try would pass as a success.
    if (!LoadError.empty()) return false;  // a bad file does not get better by reading it again
    MasterDataLoader::LoadMasterDataAsync(MasterNameData::AllData, MasterNameData::Path,
                                          [](bool ok, const std::string& error) {
                                              if (!ok) {
                                                  LoadError = error;
                                                  platform::Debug::LogError(error);
                                                  return;
                                              }
                                              // Must come before IsInitialized is set:
                                              // FormatAllData does nothing afterwards, and the
                                              // header's row would stay as row 0.
                                              FormatAllData();
                                              IsInitialized = true;
                                          });
    return IsInitialized;
}

void MasterDataManager::FormatAllData() {
    if (!IsInitialized) MasterNameData::FormatData();
}

// Leaves _isFirstEnable alone, so a component enabled before does not load again by itself;
// LoadStartupTables does.
void MasterDataManager::Reset() {
    IsInitialized = false;
    LoadError.clear();
    MasterNameData::Clear();
    MasterShopData::Clear();
}
