// The stored values of the save records, read from the key-value store as a launch reads them:
// any mix of kinds and values under the records' keys loads without a fault, the readers that
// boot uses answer, the records written back and read by a fresh process are the same, no stored
// balance is lost (held, or kept aside unchanged) and the game's own save is a fixed point.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "numbers/FloatInfinityNumber.h"
#include "numbers/NumberText.h"
#include "persistence/DamagedRecord.h"
#include "persistence/JsonSaveData.h"
#include "persistence/RecordStore.h"
#include "persistence/User.h"
#include "persistence/UserData.h"
#include "persistence/UserLoginBonus.h"
#include "persistence/UserMission.h"
#include "persistence/UserShopUnlockData.h"
#include "platform/Clock.h"
#include "platform/MemoryPrefsBackend.h"
#include "platform/Prefs.h"
#include "play/Const.h"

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

void Launch(platform::MemoryPrefsBackend& disk) {
    ResetRecords();
    platform::Prefs::Install(std::make_unique<platform::BorrowedPrefsBackend>(disk));
    LoadRecords();
}

void SaveRecords() {
    User::Data::StaticSetData();
    User::ShopUnlockData::StaticSetData();
    User::LoginBonus::StaticSetData();
    User::Mission::StaticSetData();
    FUZZ_CHECK(platform::Prefs::Save());
}

// Some "<key>.damaged.<n>" in the store holds text byte for byte (any text, when null).
bool KeptAside(const platform::MemoryPrefsBackend& disk, const std::string& key, const std::string* text) {
    const std::string prefix = key + DamagedRecord::AsideInfix;
    for (auto it = disk.Committed().lower_bound(prefix);
         it != disk.Committed().end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        const std::string* kept = std::get_if<std::string>(&it->second);
        if (kept && (!text || *kept == *text)) return true;
    }
    return false;
}

// No stored balance is lost: a coin text either reads as the balance held (the total may be
// raised above it) or is kept aside unchanged; and coins + paid never exceed the total.
void CheckCoinsHeld(const platform::PrefsChanges& stored, const platform::MemoryPrefsBackend& disk) {
    const float coin = Const::Coin.Value, total = Const::TotalCoin.Value;
    for (const char* name : {"CoinStr", "Score"}) {
        const std::string key = RecordStore::BaseKey(User::Data::TypeName, "", name);
        auto it = stored.Entries.find(key);
        if (it == stored.Entries.end() || !it->second) continue;
        const std::string* text = std::get_if<std::string>(&*it->second);
        if (KeptAside(disk, key, text)) continue;
        FUZZ_CHECK(text, key + " holds a number and was not kept aside");
        float v = 0;
        const bool reads = Util::NumberText::TryParse(*text, v);
        const bool held = std::string_view(name) == "CoinStr" ? v == coin : v <= total;
        FUZZ_CHECK(reads && held, key + " '" + *text + "' is neither held nor kept aside");
    }
    double paid = 0;
    for (const ReleaseSaveData& r : JsonSaveData::Data.ObjRlsSaveData) paid += r.Paid;
    FUZZ_CHECK(std::isfinite(coin) && coin >= 0 && std::isfinite(total) && total >= 0);
    FUZZ_CHECK(
        static_cast<double>(total) >= static_cast<double>(coin) + paid,
        Const::Coin.ToStringRaw() + " + " + std::to_string(paid) + " > " + Const::TotalCoin.ToStringRaw());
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

    // A launch over that store: the records as the store gives them, then as the game reads them
    // (a damaged coin text reads as 0, a total below coins + paid is raised).
    Launch(disk);
    const std::string loaded = Snapshot();
    ReadLikeTheGame();
    const std::string first = Snapshot();
    const float heldCoin = Const::Coin.Value, heldTotal = Const::TotalCoin.Value;
    CheckCoinsHeld(changes, disk);

    // The stored coin text -> value -> text -> value gives the same value.
    Const::SaveCoin();
    FUZZ_CHECK(Util::FloatInfinityNumber(User::Data::CoinStr).Value == heldCoin, User::Data::CoinStr);
    FUZZ_CHECK(Util::FloatInfinityNumber(User::Data::Score).Value == heldTotal, User::Data::Score);

    // records -> store -> records gives the same records.
    Launch(disk);
    FUZZ_CHECK(Snapshot() == loaded, "loaded:\n" + loaded + "again:\n" + Snapshot());
    SaveRecords();
    FUZZ_CHECK(Snapshot() == loaded);
    Launch(disk);
    ReadLikeTheGame();
    const std::string second = Snapshot();
    FUZZ_CHECK(second == first, "first:\n" + first + "second:\n" + second);

    // The game's own save keeps what it held, and from then on the store is a fixed point.
    Const::SaveCoin();
    SaveRecords();
    Launch(disk);
    ReadLikeTheGame();
    FUZZ_CHECK(Const::Coin.Value == heldCoin && Const::TotalCoin.Value == heldTotal,
               User::Data::CoinStr + " / " + User::Data::Score);
    const std::string third = Snapshot();
    Const::SaveCoin();
    SaveRecords();
    Launch(disk);
    ReadLikeTheGame();
    FUZZ_CHECK(Snapshot() == third, "third:\n" + third + "fourth:\n" + Snapshot());
    CheckCoinsHeld(changes, disk);

    ResetRecords();
    platform::Prefs::Install(nullptr);
    platform::Clock::Install(nullptr);
    return 0;
}
