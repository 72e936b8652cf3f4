#pragma once
// The daily login reward: receivable again once more than 24 hours have passed since the last
// receipt (a rolling window on the device's local clock, not midnight).
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/UserDataUtil.h"

struct User::LoginBonus : User::DataUtil<User::LoginBonus> {
    static constexpr const char* TypeName = "User+LoginBonus";

    static inline std::string LastLoginDay = "";
    static inline int32_t LoginCnt = 0;

    static const std::vector<RecordField>& Fields();
    // A count of days no one reaches; the next receipt cannot overflow it, and the reward step
    // taken from it is never negative.
    static constexpr int32_t MaxLoginCnt = 1'000'000'000;
    // Run by StaticLoad: LoginCnt into [0, MaxLoginCnt].
    static void ClampLoaded() { RecordStore::Clamp(TypeName, "LoginCnt", LoginCnt, 0, MaxLoginCnt); }

    static bool CheckLoginBonus();
    static void SaveReceiveLoginBonus();

    static void Reset();
};
