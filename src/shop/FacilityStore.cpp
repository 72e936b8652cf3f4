#include "shop/FacilityStore.h"

#include <string>
#include <string_view>
#include <vector>

#include "persistence/JsonSaveData.h"
#include "persistence/RecordStore.h"
#include "persistence/UserData.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "play/Const.h"
#include "shop/ShopReleaseData.h"

namespace {

std::pair<int, int> Key(FacilityID objID, int id) { return {static_cast<int>(objID), id}; }

// The document holds only what reading it gives back; an amount outside is a fault upstream.
int32_t Pinned(FacilityID objID, int id, int v, const char* name) {
    const int32_t pinned = JsonSaveData::PinAmount(v);
    if (pinned != v)
        platform::Debug::LogWarning(std::string(JsonSaveData::SaveKey) + ": record (" +
                                    std::to_string(static_cast<int>(objID)) + ", " + std::to_string(id) +
                                    ") " + name + " " + std::to_string(v) + " is out of range; stored as " +
                                    std::to_string(pinned));
    return pinned;
}

// The coin fields of the main record with their keys, built once: the shop flushes them every
// few frames.
struct KeyedField {
    RecordField Field;
    std::string Key;
};

const std::vector<KeyedField>& CoinFields() {
    static const std::vector<KeyedField> fields = [] {
        std::vector<KeyedField> out;
        for (const RecordField& f : User::Data::Fields()) {
            const std::string_view name = f.Name;
            if (name == "CoinStr" || name == "Score")
                out.push_back({f, RecordStore::BaseKey(User::Data::TypeName, {}, f.Name)});
        }
        return out;
    }();
    return fields;
}

}  // namespace

namespace Const {

void LoadReleaseData() {
    if (ObjRlsDataSaveDic) return;
    auto& dic = ObjRlsDataSaveDic.emplace();
    const auto& list = JsonSaveData::Data.ObjRlsSaveData;
    // A pair stored twice keeps its first record, the one a reader found before.
    for (size_t i = 0; i < list.size(); ++i) dic.emplace(std::make_pair(list[i].FacilityID, list[i].ID), i);
}

ReleaseSaveData* GetReleaseData(FacilityID objID, int id) {
    if (!ObjRlsDataSaveDic) return nullptr;
    auto it = ObjRlsDataSaveDic->find(Key(objID, id));
    if (it == ObjRlsDataSaveDic->end()) return nullptr;
    auto& list = JsonSaveData::Data.ObjRlsSaveData;
    // The document may have been replaced under the index (a reload): never follow a stale slot.
    if (it->second >= list.size() || list[it->second].FacilityID != it->first.first ||
        list[it->second].ID != it->first.second)
        return nullptr;
    return &list[it->second];
}

void UpdateReleaseData(FacilityID objID, int id, int paid, int itemCount) {
    LoadReleaseData();
    paid = Pinned(objID, id, paid, "Paid");
    itemCount = Pinned(objID, id, itemCount, "ItemCount");
    if (ReleaseSaveData* rec = GetReleaseData(objID, id)) {
        rec->Paid = paid;
        rec->ItemCount = itemCount;
    } else {
        auto& list = JsonSaveData::Data.ObjRlsSaveData;
        list.push_back({static_cast<int32_t>(objID), id, paid, itemCount});
        (*ObjRlsDataSaveDic)[Key(objID, id)] = list.size() - 1;
    }
    _isSave = true;
}

void UpdateReleaseData(const ShopReleaseData& data) {
    UpdateReleaseData(data.FacilityID, data.ID, data.Paid, data.ItemCount);
}

void CheckSaveReleaseData() {
    if (!_isSave || !ObjRlsDataSaveDic) return;
    JsonSaveData::SetData();
    // Some spending paths leave the texts stale; the flush stores the balance as it is now.
    if (Const::IsCoinLoaded()) Const::SaveCoin();
    // A record never read is never written, so its defaults cannot overwrite a stored balance.
    if (User::Data::isDataLoaded) {
        if (_isSaveUserData)
            User::Data::StaticSetData();
        else
            for (const KeyedField& f : CoinFields()) RecordStore::SetField(f.Field, f.Key);
    }
    platform::Prefs::Save();
    _isSave = false;
    _isSaveUserData = false;
}

void RequestUserDataSave() {
    LoadReleaseData();
    _isSaveUserData = true;
    _isSave = true;
}

void ResetReleaseData() {
    ObjRlsDataSaveDic.reset();
    _isSave = false;
    _isSaveUserData = false;
}

}  // namespace Const
