// The facility document under "SaveDataJson". Any stored text either is refused (the document in
// memory stays as it was) or reads into records; written back, those records read again the
// same, and the facility store built over them finds every record, updates it in place and
// stores what it holds.
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "persistence/JsonSaveData.h"
#include "persistence/UserData.h"
#include "platform/MemoryPrefsBackend.h"
#include "platform/Prefs.h"
#include "play/Const.h"
#include "shop/FacilityStore.h"

namespace {

bool Equal(const JsonSaveData& a, const JsonSaveData& b) {
    if (a.ObjRlsSaveData.size() != b.ObjRlsSaveData.size()) return false;
    for (size_t i = 0; i < a.ObjRlsSaveData.size(); ++i) {
        const ReleaseSaveData &x = a.ObjRlsSaveData[i], &y = b.ObjRlsSaveData[i];
        if (x.FacilityID != y.FacilityID || x.ID != y.ID || x.Paid != y.Paid || x.ItemCount != y.ItemCount)
            return false;
    }
    return true;
}

}  // namespace

QUORVALE_FUZZ_TARGET(FacilityDocument) {
    fuzz::QuietLog();
    // The count of updates to make, their bytes, then the stored text.
    fuzz::Bytes in(data, size);
    struct Update {
        bool stored;
        uint8_t pick;
        int32_t kind, id, paid, count;
    };
    std::vector<Update> updates(in.Byte() % 8);
    for (Update& u : updates) u = {in.Bool(), in.Byte(), in.Int(), in.Int(), in.Int(), in.Int()};
    const std::string text = in.Rest();

    // document -> text -> document gives the same document.
    JsonSaveData doc;
    if (JsonSaveData::TryParse(text, doc)) {
        JsonSaveData again;
        const std::string written = doc.ToText();
        FUZZ_CHECK(JsonSaveData::TryParse(written, again) && Equal(doc, again), written);
        FUZZ_CHECK(again.ToText() == written);
    }

    // The same text as the stored slot of a fresh process.
    auto backend = std::make_unique<platform::MemoryPrefsBackend>();
    platform::MemoryPrefsBackend& disk = *backend;
    platform::Prefs::Install(std::move(backend));
    platform::Prefs::SetString(JsonSaveData::SaveKey, text);
    platform::Prefs::Save();
    User::Data::Reset();
    Const::UnloadCoin();
    Const::ResetReleaseData();
    JsonSaveData::Data = {};
    JsonSaveData::Load();
    const JsonSaveData loaded = JsonSaveData::Data;

    Const::LoadReleaseData();
    for (const ReleaseSaveData& r : loaded.ObjRlsSaveData) {
        const ReleaseSaveData* found = Const::GetReleaseData(static_cast<FacilityID>(r.FacilityID), r.ID);
        FUZZ_CHECK(found && found->FacilityID == r.FacilityID && found->ID == r.ID);
    }

    // A few updates, of stored pairs and of new ones, then the per-frame write.
    for (const Update& u : updates) {
        int kind = u.kind, id = u.id;
        if (!loaded.ObjRlsSaveData.empty() && u.stored) {
            const ReleaseSaveData& r = loaded.ObjRlsSaveData[u.pick % loaded.ObjRlsSaveData.size()];
            kind = r.FacilityID;
            id = r.ID;
        }
        const int paid = u.paid, count = u.count;
        Const::UpdateReleaseData(static_cast<FacilityID>(kind), id, paid, count);
        const ReleaseSaveData* now = Const::GetReleaseData(static_cast<FacilityID>(kind), id);
        // Held as reading the stored document gives it back.
        FUZZ_CHECK(now && now->Paid == JsonSaveData::PinAmount(paid) &&
                   now->ItemCount == JsonSaveData::PinAmount(count));
    }
    Const::CheckSaveReleaseData();

    // What was stored is the document in memory.
    JsonSaveData stored;
    auto it = disk.Committed().find(JsonSaveData::SaveKey);
    FUZZ_CHECK(it != disk.Committed().end());
    const std::string* storedText = std::get_if<std::string>(&it->second);
    FUZZ_CHECK(storedText);
    if (!updates.empty()) {
        FUZZ_CHECK(JsonSaveData::TryParse(*storedText, stored) && Equal(stored, JsonSaveData::Data),
                   *storedText);
    }

    Const::ResetReleaseData();
    JsonSaveData::Data = {};
    platform::Prefs::Install(nullptr);
    return 0;
}
