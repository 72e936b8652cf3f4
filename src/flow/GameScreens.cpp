/*
 * Forwards the flow's screen requests to the std::function hooks of one shared struct, testing
 * each hook first because calling an empty std::function throws. With nothing wired, Open gives
 * null and Done gives true.
 */
#include "flow/GameScreens.h"

GameScreens& GameScreens::Hooks() {
    static GameScreens hooks;
    return hooks;
}

platform::GameObject* GameScreens::Open(UIList key, platform::Transform* parent) {
    auto& h = Hooks();
    return h.SetUI ? h.SetUI(key, parent) : nullptr;
}

void GameScreens::Remove(UIList key) {
    auto& h = Hooks();
    if (h.RemoveUI) h.RemoveUI(key);
}

bool GameScreens::IsOpen(UIList key) {
    auto& h = Hooks();
    return h.CheckInstance && h.CheckInstance(key);
}

bool GameScreens::Done(UIList key) {
    auto& h = Hooks();
    // Without a registry there is no screen to wait for.
    return !h.IsDone || h.IsDone(key);
}
