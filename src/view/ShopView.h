#pragma once
// The window's picture of the game, painted by the renderer in this order: the shop's look, the
// fly texts, the screen canvases, then the stick and the homing cash, the system message, and
// the loading cover on top. Ads are a canvas of their own (AdOverlayView), so they are drawn with
// the screens, above them. It follows the session's current stage: a scene reload builds a new
// avatar and touch layer, and the HUD moves on to them.
#include "platform/Ref.h"
#include "platform/render/ScenePainter.h"
#include "platform/render/UiCanvasPainter.h"
#include "view/LoadingCoverLook.h"
#include "view/ShopHud.h"
#include "view/ShopLook.h"
#include "view/SystemMessageLook.h"

class GameSession;

namespace platform {
class GlesRenderer;
}

class AdOverlayView;
namespace run {
class ShopOnlySession;
}  // namespace run

namespace view {

class ShopView final : public platform::ScenePainter {
  public:
    // A shop session (benchmarks, tests): its one stage and its cameras, set up here.
    ShopView(run::ShopOnlySession& session, platform::GlesRenderer& renderer);
    // The whole game: the boot made the cameras; the view follows the stage and shows the ads.
    // playerClosesAds: full-screen ads wait for the close control (a person at the window).
    // adOverlay false: no ads are drawn and nothing covers the game during one (the replay of a
    // run that had no window).
    ShopView(GameSession& session, platform::GlesRenderer& renderer, bool playerClosesAds, bool adOverlay = true);
    ~ShopView() override;
    ShopView(const ShopView&) = delete;
    ShopView& operator=(const ShopView&) = delete;

    void PaintWorld(platform::RenderFrame& frame) override;
    void PaintOverlay(platform::RenderFrame& frame) override;

    ShopHud& hud() { return _hud; }
    platform::UiCanvasPainter& ui() { return _ui; }
    AdOverlayView* ads() const;

  private:
    void Follow();

    platform::GlesRenderer& _renderer;
    GameSession* _game = nullptr;
    ShopLook _look;
    ShopHud _hud;
    platform::UiCanvasPainter _ui;
    SystemMessageLook _message;
    LoadingCoverLook _cover;
    platform::Ref<AdOverlayView> _ads;
};

}  // namespace view
