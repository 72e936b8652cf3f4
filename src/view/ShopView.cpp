#include "view/ShopView.h"

#include "view/UiSprites.h"

#include "content/ShopCameras.h"
#include "platform/render/GlesRenderer.h"
#include "run/GameSession.h"
#include "run/ShopOnlySession.h"
#include "screens/AdOverlayView.h"
#include "screens/UIList.h"
#include "screens/UIManager.h"

namespace view {

ShopView::ShopView(run::ShopOnlySession& session, platform::GlesRenderer& renderer)
    : _renderer(renderer), _look(session.Layout()) {
    SetUiSprites(_ui);
    _hud.Attach(session.Scene());
    content::SetUpShopCameras(session.Scene(), renderer.aspect);
    renderer.background = ShopLook::kGround;
    renderer.AddPainter(this);
}

ShopView::ShopView(GameSession& session, platform::GlesRenderer& renderer, bool playerClosesAds, bool adOverlay)
    : _renderer(renderer), _game(&session), _look(session.Layout()) {
    SetUiSprites(_ui);
    if (adOverlay) _ads = AdOverlayView::Create(playerClosesAds);
    renderer.background = ShopLook::kGround;
    renderer.AddPainter(this);
}

ShopView::~ShopView() {
    _renderer.RemovePainter(this);
    if (AdOverlayView* ads = _ads.get()) platform::Destroy(ads->gameObject());
}

AdOverlayView* ShopView::ads() const { return _ads.get(); }

void ShopView::Follow() {
    if (!_game) return;
    Human* avatar = _game->Avatar();
    if (avatar != _hud.Avatar()) _hud.Attach(avatar);
}

void ShopView::PaintWorld(platform::RenderFrame& f) {
    Follow();
    _look.PaintWorld(f);
}

void ShopView::PaintOverlay(platform::RenderFrame& f) {
    AdOverlayView* ads = _ads.get();
    // A full-screen ad covers the whole picture: the loading cover and its spinner wait beneath.
    const bool underAd = ads && ads->FullScreenShown();
    // The offline screen opens while start-up still holds the cover up; the player must see it
    // (and its try-again button) above the cover, not a spinner that never ends.
    UIManager* screens = UIManager::Inst();
    const bool offlineOpen = screens && screens->GetInstance(UIList::Offline);
    _look.PaintOverlay(f);
    _hud.PaintBack(f);
    if (offlineOpen) _cover.Paint(f, underAd);
    _ui.PaintOverlay(f);
    _hud.PaintFront(f, ads);
    _message.PaintOverlay(f);
    if (!offlineOpen) _cover.Paint(f, underAd);
}

}  // namespace view
