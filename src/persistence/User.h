#pragma once
// The player's save records. Each record is a set of process-wide values with its own keys in
// the key-value store (see RecordStore); the records are defined in UserData.h, UserMission.h,
// UserLoginBonus.h and UserShopUnlockData.h.
struct User {
    static constexpr const char* ListKeySuffix = "_key";
    static constexpr char ListKeyseparator = ',';
    static constexpr const char* ListValueSuffixSeparator = "_";

    // Set by the boot sequence once Data and ShopUnlockData have been read.
    static inline bool isDataLoaded = false;

    template <typename T>
    struct DataUtil;

    struct Data;
    struct Mission;
    struct LoginBonus;
    struct ShopUnlockData;
};
