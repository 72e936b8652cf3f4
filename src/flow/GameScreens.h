#pragma once
// How the game flow reaches the screen registry. The screens are wired in by whoever builds the
// game scene; an unset hook opens nothing and reports nothing open, so the flow runs without
// screens (headless tools, tests).
#include <functional>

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

struct GameScreens {
    static GameScreens& Hooks();

    // UIManager::Init of the loaded scene.
    std::function<void()> Init;
    // setUI(key, parent): the open screen, or the one just opened; null when none.
    std::function<platform::GameObject*(UIList key, platform::Transform* parent)> SetUI;
    std::function<void(UIList key)> RemoveUI;
    std::function<bool(UIList key)> CheckInstance;
    // The screen has reported it is done (UIBase::IsDone).
    std::function<bool(UIList key)> IsDone;

    // The calls the flow makes; each is harmless while its hook is unset.
    static platform::GameObject* Open(UIList key, platform::Transform* parent = nullptr);
    static void Remove(UIList key);
    static bool IsOpen(UIList key);
    static bool Done(UIList key);
};
