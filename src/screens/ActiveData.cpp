#include "screens/ActiveData.h"

#include "play/Game.h"

namespace {
void SetAll(const std::vector<platform::Ref<platform::GameObject>>& objs, bool active) {
    for (const auto& o : objs)
        if (o) o->SetActive(active);
}
}  // namespace

void ActiveData::Init() {
    SetAll(NonActiveOnAwakeObjs, false);
    // A screen that starts after the play has begun (the first touch can come while the title
    // is still being built) takes the play's look at once.
    if (Game::Inst()->IsGameStart) {
        SetAll(ActiveOnStartGameObjs, true);
        SetAll(NonActiveOnStartGameObjs, false);
        return;
    }
    // The start signal empties itself once raised, so the handler runs once.
    Game::Inst()->OnStartGame.Add([show = ActiveOnStartGameObjs, hide = NonActiveOnStartGameObjs] {
        SetAll(show, true);
        SetAll(hide, false);
    });
}
