/*
 * Ties a record to the deferred-save queue; _isInput stays true from queuing to the write, so
 * repeated Enqueue calls add it once.
 */
#include "framework/KestoUL/Utils/GameData.h"

namespace KestoUL::Utils {

GameData::~GameData() { SaveLoadManager::Release(this); }

void GameData::Enqueue() {
    if (_isInput) return;
    SaveLoadManager::AddSaveData(this);
    _isInput = true;
}

void GameData::SetSave() {
    SetData();
    _isInput = false;
}

void GameData::SavePrefs() {
    SetData();
    platform::Prefs::Save();
    SaveLoadManager::Release(this);
    _isInput = false;
}

}  // namespace KestoUL::Utils
