// The stored values of the save records, read from the key-value store as a launch reads them:
// any mix of kinds and values under the records' keys loads without a fault, the readers that
// boot uses answer, and the records written back and read by a fresh process are the same.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "numbers/FloatInfinityNumber.h"
#include "persistence/RecordStore.h"
#include "persistence/User.h"
#include "persistence/UserData.h"
#include "persistence/UserLoginBonus.h"
#include "persistence/UserMission.h"
#include "persistence/UserShopUnlockData.h"
#include "platform/Clock.h"
#include "platform/MemoryPrefsBackend.h"
#include "platform/Prefs.h"
#include "session/Const.h"

namespace {

struct Record {
    const char* type;
    const std::vector<RecordField>& (*fields)();
};

const Record kRecords[] = {
    {User::Data::TypeName, &User::Data::Fields},
    {User::Mission::TypeName, &User::Mission::Fields},
    {User::LoginBonus::TypeName, &User::LoginBonus::Fields},
    {User::ShopUnlockData::TypeName, &User::ShopUnlockData::Fields},
};

void ResetRecords() {
    User::Data::Reset();
    User::Mission::Reset();
    User::LoginBonus::Reset();
    User::ShopUnlockData::Reset();
    Const::UnloadCoin();
}

void LoadRecords() {
    User::Data::StaticLoad();
    User::ShopUnlockData::StaticLoad();
    User::Data::Initialize();
    User::LoginBonus::StaticLoad();
    User::Mission::StaticLoad();
}

std::string FloatText(float v) {
    if (std::isnan(v)) return "nan";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
    return buf;
}

// Every field of every record as text, to compare two processes.
std::string Snapshot() {
    std::string out;
    for (const Record& r : kRecords) {
        for (const RecordField& f : r.fields()) {
            out += std::string(r.type) + "." + f.Name + "=";
            std::visit(
                [&](auto&& t) {
                    using T = std::decay_t<decltype(t)>;
                    if constexpr (std::is_same_v<T, RecordField::EnumRef>) {
                        out += std::to_string(t.Get());
                    } else if constexpr (std::is_same_v<T, float*>) {
                        out += FloatText(*t);
                    } else if constexpr (std::is_same_v<T, bool*> || std::is_same_v<T, int32_t*> ||
                                         std::is_same_v<T, int64_t*>) {
                        out += std::to_string(*t);
                    } else if constexpr (std::is_same_v<T, std::string*>) {
                        out += "'" + *t + "'";
                    } else if constexpr (std::is_same_v<T, std::vector<float>*>) {
                        for (float v : *t) out += FloatText(v) + ";";
                    } else if constexpr (std::is_same_v<T, std::vector<int32_t>*>) {
                        for (int32_t v : *t) out += std::to_string(v) + ";";
                    } else if constexpr (std::is_same_v<T, std::map<float, bool>*>) {
                        for (const auto& [k, v] : *t) out += FloatText(k) + ":" + (v ? "1;" : "0;");
                    }
                },
                f.Value);
            out += "\n";
        }
    }
    return out;
}

// What boot and the screens read from the records.
void ReadLikeTheGame() {
    (void)User::Data::StageNo();
    for (int lv = -1; lv <= User::Data::ParamCnt + 2; ++lv) (void)User::Data::GetLv(lv);
    (void)User::Data::IsEndTutorial(0);
    for (int t = 0; t < User::Mission::TypeCount; ++t) {
        (void)User::Mission::GetProgressCnt(static_cast<MissionData::TYPE>(t));
        (void)User::Mission::IsReceived(static_cast<MissionData::TYPE>(t));
    }
    (void)User::LoginBonus::CheckLoginBonus();
    (void)User::ShopUnlockData::IsUnlock(0, 0);
    (void)User::ShopUnlockData::GetUnlockListByType(0);
    Const::LoadCoin();
}

}  // namespace

QUORVALE_FUZZ_TARGET(StoredValues) {
    fuzz::QuietLog();
    static platform::FakeClock clock(1798016400, 9 * 3600);
    platform::Clock::Install(&clock);

    // Up to 64 entries under the records' keys (the plain key, the list key or a dictionary
    // element), each of any kind and value.
    std::vector<std::pair<const Record*, const RecordField*>> all;
    for (const Record& r : kRecords)
        for (const RecordField& f : r.fields()) all.push_back({&r, &f});
    fuzz::Bytes in(data, size);
    platform::PrefsChanges changes;
    for (int n = 0; n < 64 && !in.Empty(); ++n) {
        const auto [record, field] = all[in.Byte() % all.size()];
        std::string key = RecordStore::BaseKey(record->type, "", field->Name);
        const uint8_t form = in.Byte();
        if (form % 3 == 1) key += User::ListKeySuffix;
        if (form % 3 == 2) {
            key += User::ListValueSuffixSeparator;
            key += in.Text(16);
        }
        switch ((form / 3) % 3) {
            case 0:
                changes.Entries[key] = platform::PrefsValue(in.Int());
                break;
            case 1:
                changes.Entries[key] = platform::PrefsValue(in.Float());
                break;
            default:
                changes.Entries[key] = platform::PrefsValue(in.Text(64));
                break;
        }
    }
    platform::MemoryPrefsBackend disk;
    std::string problem;
    disk.Commit(changes, problem);

    // A launch over that store.
    platform::Prefs::Install(std::make_unique<platform::BorrowedPrefsBackend>(disk));
    ResetRecords();
    LoadRecords();
    ReadLikeTheGame();
    const std::string first = Snapshot();

    // The stored coin text -> value -> text -> value gives the same value.
    const float coin = Const::Coin.Value;
    if (std::isfinite(coin)) {
        Const::SaveCoin();
        FUZZ_CHECK(Util::FloatInfinityNumber(User::Data::CoinStr).Value == coin, User::Data::CoinStr);
    }

    // records -> store -> records gives the same records.
    ResetRecords();  // back to what the store holds
    platform::Prefs::Install(std::make_unique<platform::BorrowedPrefsBackend>(disk));
    LoadRecords();
    User::Data::StaticSetData();
    User::ShopUnlockData::StaticSetData();
    User::LoginBonus::StaticSetData();
    User::Mission::StaticSetData();
    FUZZ_CHECK(platform::Prefs::Save());
    FUZZ_CHECK(Snapshot() == first);
    ResetRecords();
    platform::Prefs::Install(std::make_unique<platform::BorrowedPrefsBackend>(disk));
    LoadRecords();
    ReadLikeTheGame();
    const std::string second = Snapshot();
    FUZZ_CHECK(second == first, "first:\n" + first + "second:\n" + second);

    ResetRecords();
    platform::Prefs::Install(nullptr);
    platform::Clock::Install(nullptr);
    return 0;
}
