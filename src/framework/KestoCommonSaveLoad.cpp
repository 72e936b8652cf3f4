/*
 * Marks the save manager initialised once TimeManager's wait ends, and calls its AfterUpdates in
 * every LateUpdate.
 */
#include "framework/KestoCommonSaveLoad.h"

#include "framework/TimeManager.h"

void KestoCommonSaveLoad::Start() { StartCoroutine(WaitForClock(this)); }

platform::Co KestoCommonSaveLoad::WaitForClock(platform::Ref<KestoCommonSaveLoad> self) {
    co_await TimeManager::InitWaitAsync();
    if (self) self->_manager->MarkInitialized();
}

void KestoCommonSaveLoad::LateUpdate() { _manager->AfterUpdates(); }
