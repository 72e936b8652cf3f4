/*
 * Keeps the unlocked shop items as two parallel lists, where entry i of Type and entry i of Id
 * together name one item. Unlock adds a pair and saves at once; the queries scan the pairs.
 */
#include "persistence/UserShopUnlockData.h"

#include "persistence/MasterShopData.h"
#include "persistence/UserData.h"

const std::vector<RecordField>& User::ShopUnlockData::Fields() {
    static const std::vector<RecordField> fields = {
        {"Type", Type},
        {"Id", Id},
    };
    return fields;
}

bool User::ShopUnlockData::IsUnlock(int32_t type, int32_t id) {
    // Only full pairs count: should the stored lists differ in length, the longer one's tail is
    // ignored.
    const size_t n = Type.size() < Id.size() ? Type.size() : Id.size();
    for (size_t i = 0; i < n; ++i) {
        if (Type[i] == static_cast<float>(type) && Id[i] == static_cast<float>(id)) return true;
    }
    return false;
}

void User::ShopUnlockData::Unlock(int32_t type, int32_t id) {
    // Keeps each pair from being added twice and avoids a needless write.
    if (IsUnlock(type, id)) return;
    Type.push_back(static_cast<float>(type));
    Id.push_back(static_cast<float>(id));
    StaticSave();
}

std::vector<float> User::ShopUnlockData::GetUnlockListByType(int32_t type) {
    std::vector<float> ids;
    const size_t n = Type.size() < Id.size() ? Type.size() : Id.size();
    for (size_t i = 0; i < n; ++i) {
        if (Type[i] == static_cast<float>(type)) ids.push_back(Id[i]);
    }
    return ids;
}

bool User::ShopUnlockData::HasUnlockItem() {
    // The table's ids are 1-based, unlocked ids 0-based.
    for (const auto& [type, rows] : MasterShopData::FormattedData) {
        for (const auto& [id, row] : rows) {
            // Row id 1 is looked up as unlocked id 0. Coins equal to the price are enough.
            if (User::Data::Coin >= static_cast<float>(row.value) && !IsUnlock(row.type, row.id - 1))
                return true;
        }
    }
    return false;
}

void User::ShopUnlockData::Reset() {
    // One pair remains, so item 0 of type 0 counts as unlocked from the start.
    Type = {0};
    Id = {0};
    isDataLoaded = false;
}
