/*
 * Decides whether the login reward is due and records its receipt. Saving repeats the check, so a
 * second call inside the window changes nothing.
 */
#include "persistence/UserLoginBonus.h"

#include "persistence/UserDateText.h"

const std::vector<RecordField>& User::LoginBonus::Fields() {
    static const std::vector<RecordField> fields = {
        {"LastLoginDay", LastLoginDay},
        {"LoginCnt", LoginCnt},
    };
    return fields;
}

bool User::LoginBonus::CheckLoginBonus() {
    int64_t elapsed = 0;
    // Never received, or a stamp that does not read back: receivable.
    if (!UserDateText::TrySecondsSince(LastLoginDay, elapsed)) return true;
    // Exactly 86400 seconds is still too early, 86401 is due. A stamp ahead of the clock gives a
    // negative value and waits too.
    return elapsed > UserDateText::OneDaySeconds;
}

void User::LoginBonus::SaveReceiveLoginBonus() {
    if (!CheckLoginBonus()) return;
    LastLoginDay = UserDateText::Now();
    ++LoginCnt;
    StaticSave();
}

void User::LoginBonus::Reset() {
    LastLoginDay = "";
    LoginCnt = 0;
    isDataLoaded = false;
}
