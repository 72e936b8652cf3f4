#pragma once
// The facility store: every unlockable's paid amount and saved count, indexed by (kind, id) over
// the records of JsonSaveData::Data, written at most once per frame by CheckSaveReleaseData.
//
// Each write also puts the coin texts of User::Data (CoinStr, Score) into the same flush: the
// shop's coins move together with facility records (a collected cash stack, a payment into a
// floor), so the two are always stored as one unit and a kill can neither lose collected money
// nor hand back coins a floor keeps.
#include <map>
#include <optional>
#include <utility>

#include "persistence/FacilityID.h"
#include "persistence/ReleaseSaveData.h"

struct ShopReleaseData;

namespace Const {

// The bonus pile's remaining amount is a record of its own under this pair (no facility has
// kind 0); its ItemCount is the money still in the pile.
inline constexpr FacilityID BonusPileFacilityID = FacilityID::undefined;
inline constexpr int BonusPileID = 1000;

// (kind number, id) -> position of the record in JsonSaveData::Data.ObjRlsSaveData.
inline std::optional<std::map<std::pair<int, int>, size_t>> ObjRlsDataSaveDic;
// The document changed since it was last written.
inline bool _isSave = false;
// The whole main user record goes into the next write as well.
inline bool _isSaveUserData = false;

// Builds the index from the document once per run.
void LoadReleaseData();
// The record of (objID, id), or null. The pointer is good until the next record is created.
ReleaseSaveData* GetReleaseData(FacilityID objID, int id);
// Copies Paid and ItemCount into the record, creating it (appended to the document) when new.
// Both are pinned into [0, JsonSaveData::MaxAmount] as reading pins them.
void UpdateReleaseData(const ShopReleaseData& data);
void UpdateReleaseData(FacilityID objID, int id, int paid, int itemCount);
// The per-frame write: the document and the coin texts in one flush, only when changed.
void CheckSaveReleaseData();
// Puts the whole main user record into the next per-frame write, in the same flush as the
// document, for a change that must be stored together with coins credited after it in the
// same frame (the last chunk of the bonus pile).
void RequestUserDataSave();

// Back to a fresh process: no index, nothing pending (tests, and wiping a save).
void ResetReleaseData();

}  // namespace Const
