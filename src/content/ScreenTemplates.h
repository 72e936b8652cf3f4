#pragma once
// The templates of the game's screens, by key: each builds a fresh screen under its parent.
// Keys without a screen in this game have no entry, so opening them opens nothing.
#include <map>

#include "screens/UIList.h"
#include "screens/UIManagerBase.h"

namespace ScreenTemplates {

// Every screen of the game: the ones below and the daily and end-of-play screens.
std::map<UIList, Template> Map();
// The login bonus and the daily missions (ScreenTemplatesDaily.cpp).
std::map<UIList, Template> DailyMap();
// The result, roulette, fail, revive and small reward screens (ScreenTemplatesResult.cpp).
std::map<UIList, Template> ResultMap();

platform::GameObject* Coin(platform::Transform* parent);
platform::GameObject* Title(platform::Transform* parent);
platform::GameObject* Gaming(platform::Transform* parent);
platform::GameObject* Settings(platform::Transform* parent);
platform::GameObject* Skin(platform::Transform* parent);
platform::GameObject* Offline(platform::Transform* parent);
platform::GameObject* IdleCash(platform::Transform* parent);
platform::GameObject* WelcomeBonus(platform::Transform* parent);

// Skin buttons per page of the skin view.
inline constexpr int kSkinButtonsPerPage = 6;
// The skin view's panel: its top edge and the banner's height below it, in screen-canvas units
// from the bottom. The skin camera frames the avatar in the band above it, under the coin
// counter's row (kHudRow units from the top).
inline constexpr float kSkinPanelTop = 1300;
inline constexpr float kSkinPanelBottom = 220;
inline constexpr float kHudRow = 180;

}  // namespace ScreenTemplates
