/*
 * Converts UIList keys to names and back. ToString holds the only table of names and ParseUIList
 * searches it key by key, so a name needs to be written just once.
 */
#include "screens/UIList.h"

const char* ToString(UIList key) {
    // There is no default case, so a compiler with switch warnings on can point out a key that was
    // added without a name.
    switch (key) {
        case UIList::Coin:
            return "Coin";
        case UIList::Result:
            return "Result";
        case UIList::Gaming:
            return "Gaming";
        case UIList::Title:
            return "Title";
        case UIList::Shop:
            return "Shop";
        case UIList::Settings:
            return "Settings";
        case UIList::UnlockSkin:
            return "UnlockSkin";
        case UIList::Reward:
            return "Reward";
        case UIList::Garden:
            return "Garden";
        case UIList::IdleCash:
            return "IdleCash";
        case UIList::SuggestReward:
            return "SuggestReward";
        case UIList::DailyMission:
            return "DailyMission";
        case UIList::LoginBonus:
            return "LoginBonus";
        case UIList::Ranking:
            return "Ranking";
        case UIList::Offline:
            return "Offline";
        case UIList::Mossgate:
            return "Mossgate";
        case UIList::WelcomeBonus:
            return "WelcomeBonus";
        case UIList::NextReward:
            return "NextReward";
        case UIList::NextStage:
            return "NextStage";
        case UIList::Fail:
            return "Fail";
        case UIList::Guide:
            return "Guide";
        case UIList::Revive:
            return "Revive";
        case UIList::RewardPopup:
            return "RewardPopup";
        case UIList::Tutorial:
            return "Tutorial";
    }
    return "?";
}

// The match is exact, so "coin" does not find "Coin", and out is left untouched on failure. The
// search runs from 0 to Tutorial: a key valued above Tutorial would not be found until the bound
// is moved.
bool ParseUIList(const std::string& name, UIList& out) {
    for (int32_t i = 0; i <= static_cast<int32_t>(UIList::Tutorial); ++i) {
        if (name == ToString(static_cast<UIList>(i))) {
            out = static_cast<UIList>(i);
            return true;
        }
    }
    return false;
}
