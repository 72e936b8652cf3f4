#pragma once
// The screen keys. Their numbers are part of the game's data; keep them.
#include <cstdint>
#include <string>

#include "platform/EnumTable.h"

enum class UIList : int32_t {
    Coin = 0,
    Result = 1,
    Gaming = 2,
    Title = 3,
    Shop = 4,
    Settings = 5,
    UnlockSkin = 6,
    Reward = 7,
    Garden = 8,
    IdleCash = 9,
    SuggestReward = 10,
    DailyMission = 11,
    LoginBonus = 12,
    Ranking = 13,
    Offline = 14,
    Mossgate = 15,
    WelcomeBonus = 16,
    NextReward = 17,
    NextStage = 18,
    Fail = 19,
    Guide = 20,
    Revive = 21,
    RewardPopup = 22,
    Tutorial = 23,
};
inline constexpr auto UIListNames = platform::EnumNames<UIList>({
    {UIList::Coin, "Coin"},
    {UIList::Result, "Result"},
    {UIList::Gaming, "Gaming"},
    {UIList::Title, "Title"},
    {UIList::Shop, "Shop"},
    {UIList::Settings, "Settings"},
    {UIList::UnlockSkin, "UnlockSkin"},
    {UIList::Reward, "Reward"},
    {UIList::Garden, "Garden"},
    {UIList::IdleCash, "IdleCash"},
    {UIList::SuggestReward, "SuggestReward"},
    {UIList::DailyMission, "DailyMission"},
    {UIList::LoginBonus, "LoginBonus"},
    {UIList::Ranking, "Ranking"},
    {UIList::Offline, "Offline"},
    {UIList::Mossgate, "Mossgate"},
    {UIList::WelcomeBonus, "WelcomeBonus"},
    {UIList::NextReward, "NextReward"},
    {UIList::NextStage, "NextStage"},
    {UIList::Fail, "Fail"},
    {UIList::Guide, "Guide"},
    {UIList::Revive, "Revive"},
    {UIList::RewardPopup, "RewardPopup"},
    {UIList::Tutorial, "Tutorial"},
});

// "?" for a number that is no key.
const char* ToString(UIList key);
// The key named name exactly ("Coin", "LoginBonus"); false for any other text.
bool ParseUIList(const std::string& name, UIList& out);
