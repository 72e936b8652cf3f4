/*
 * Forwards each static request to the IScreenHost registered as a service, looked up anew on every
 * call so that a host installed later is found.
 */
#include "screens/IScreenHost.h"

#include "numbers/FloatInfinityNumber.h"
#include "play/Const.h"

namespace {
IScreenHost* Host() { return platform::Service<IScreenHost>::Get(); }
}  // namespace

void IScreenHost::RequestChangeScene() {
    if (IScreenHost* h = Host()) h->ChangeSceneProcess();
}

void IScreenHost::RequestActiveSkin(bool isActive) {
    if (IScreenHost* h = Host()) h->SetActiveSkin(isActive);
}

void IScreenHost::RequestCoinWithParticle(float coin, platform::Transform* from) {
    if (IScreenHost* h = Host()) {
        h->GetCoinWithParticle(coin, from);
        // Returning here keeps the coins from being credited a second time below.
        return;
    }
    Const::GetCoin(Util::FloatInfinityNumber(coin));
}

bool IScreenHost::RequestWorldToScreen(platform::Vector3 world, platform::Vector2& screen) {
    IScreenHost* h = Host();
    return h && h->WorldToScreen(world, screen);
}
