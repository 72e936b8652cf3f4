#pragma once
// How the game flow reaches the screen registry. The boot installs the registry's side when it
// builds the screens; uninstalled, nothing opens, nothing is reported open and no screen is waited
// for, so the flow runs without screens (headless tools, tests).
#include "platform/Service.h"

enum class UIList;  // the screen keys, defined with the screen registry

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

// The keys the flow opens, by their registry numbers.
namespace GameUI {
inline constexpr UIList Coin = static_cast<UIList>(0);
inline constexpr UIList Result = static_cast<UIList>(1);
inline constexpr UIList Gaming = static_cast<UIList>(2);
inline constexpr UIList Title = static_cast<UIList>(3);
inline constexpr UIList Shop = static_cast<UIList>(4);
inline constexpr UIList SuggestReward = static_cast<UIList>(10);
inline constexpr UIList Offline = static_cast<UIList>(14);
inline constexpr UIList Revive = static_cast<UIList>(21);
}  // namespace GameUI

class IGameScreens {
  public:
    virtual ~IGameScreens() = default;
    // UIManager::Init of the loaded scene.
    virtual void Init() = 0;
    // setUI(key, parent): the open screen, or the one just opened; null when none.
    virtual platform::GameObject* SetUI(UIList key, platform::Transform* parent) = 0;
    virtual void RemoveUI(UIList key) = 0;
    virtual bool CheckInstance(UIList key) = 0;
    // The screen has reported it is done (UIBase::IsDone).
    virtual bool IsDone(UIList key) = 0;
    // Homing cash from a canvas node into the coin counter's icon.
    virtual void HomingCashToCounter(platform::Transform* from, int count) = 0;

    // The calls the flow makes; each is harmless while none is installed.
    static void InitScreens();
    static platform::GameObject* Open(UIList key, platform::Transform* parent = nullptr);
    static void Remove(UIList key);
    static bool IsOpen(UIList key);
    static bool Done(UIList key);
    static void HomingCash(platform::Transform* from, int count);
};
