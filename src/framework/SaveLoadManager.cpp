#include "framework/SaveLoadManager.h"

#include <algorithm>

SaveLoadManager::SaveLoadManager() {
    if (!Inst) Inst = this;
}

SaveLoadManager::~SaveLoadManager() {
    if (Inst == this) Inst = nullptr;
}

void SaveLoadManager::AfterUpdates() {
    if (_initialized) SetSaveDataAll();
}

void SaveLoadManager::AddSaveData(IGameData* data) {
    if (data) _queue.push_back(data);
}

void SaveLoadManager::Release(IGameData* data) {
    std::erase(_queue, data);
    // A record released while the batch runs is skipped, not written after it went away.
    std::replace(_saving.begin(), _saving.end(), data, static_cast<IGameData*>(nullptr));
}

void SaveLoadManager::SetSaveDataAll() {
    if (_queue.empty() || !_saving.empty()) return;
    // Records that queue themselves again while saving wait for the next frame instead of
    // being dropped with this batch.
    _saving.swap(_queue);
    for (size_t i = 0; i < _saving.size(); ++i) {
        if (IGameData* data = _saving[i]) data->Save();
    }
    _saving.clear();
}
