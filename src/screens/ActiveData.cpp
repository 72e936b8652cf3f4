#include "screens/ActiveData.h"

#include "session/Game.h"

namespace {
void SetAll(const std::vector<platform::Ref<platform::GameObject>>& objs, bool active) {
    for (const auto& o : objs)
        if (o) o->SetActive(active);
}
}  // namespace

void ActiveData::Init() {
    // The start signal empties itself once raised, so the handler runs once.
    Game::Inst()->OnStartGame.Add([show = ActiveOnStartGameObjs, hide = NonActiveOnStartGameObjs] {
        SetAll(show, true);
        SetAll(hide, false);
    });
    SetAll(NonActiveOnAwakeObjs, false);
}
