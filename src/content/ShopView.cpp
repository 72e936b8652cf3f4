/*
 * Joins a shop session to the renderer: it attaches the HUD, sets up the cameras and adds the look
 * and then the HUD as painters.
 */
#include "content/ShopView.h"

#include "content/ShopCameras.h"
#include "content/ShopSession.h"
#include "platform/render/GlesRenderer.h"

namespace content {

ShopView::ShopView(ShopSession& session, platform::GlesRenderer& renderer) : _look(session.Layout()) {
    _hud.Attach(session.Scene());
    SetUpShopCameras(session.Scene(), renderer.aspect);
    renderer.background = ShopLook::kGround;
    renderer.AddPainter(&_look);
    renderer.AddPainter(&_hud);
}

}  // namespace content
