/*
 * Looks up the installed registry on every call and passes the request on, so one installed later
 * is picked up by the next call. With none, the actions do nothing, Open gives null, IsOpen false
 * and Done true, so a wait on Done ends at once.
 */
#include "flow/IGameScreens.h"

namespace {
IGameScreens* Screens() { return platform::Service<IGameScreens>::Get(); }
}  // namespace

void IGameScreens::InitScreens() {
    if (IGameScreens* s = Screens()) s->Init();
}

platform::GameObject* IGameScreens::Open(UIList key, platform::Transform* parent) {
    IGameScreens* s = Screens();
    return s ? s->SetUI(key, parent) : nullptr;
}

void IGameScreens::Remove(UIList key) {
    if (IGameScreens* s = Screens()) s->RemoveUI(key);
}

bool IGameScreens::IsOpen(UIList key) {
    IGameScreens* s = Screens();
    return s && s->CheckInstance(key);
}

bool IGameScreens::Done(UIList key) {
    IGameScreens* s = Screens();
    // Without a registry there is no screen to wait for.
    return !s || s->IsDone(key);
}

void IGameScreens::HomingCash(platform::Transform* from, int count) {
    if (IGameScreens* s = Screens()) s->HomingCashToCounter(from, count);
}
