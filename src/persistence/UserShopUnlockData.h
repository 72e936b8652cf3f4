#pragma once
// Items bought in the shop screen: element i of Type and Id together is one item (type, id).
// Type 0 is the skin category; the initial pair is the default skin.
#include <cstdint>
#include <vector>

#include "persistence/UserDataUtil.h"

struct User::ShopUnlockData : User::DataUtil<User::ShopUnlockData> {
    static constexpr const char* TypeName = "User+ShopUnlockData";

    static inline std::vector<float> Type = {0};
    static inline std::vector<float> Id = {0};

    static const std::vector<RecordField>& Fields();

    static bool IsUnlock(int32_t type, int32_t id);
    // Adds the item and writes the record; nothing when it is already unlocked.
    static void Unlock(int32_t type, int32_t id);
    static std::vector<float> GetUnlockListByType(int32_t type);
    // Whether the shop coins buy some master shop item not yet unlocked.
    static bool HasUnlockItem();

    static void Reset();
};
