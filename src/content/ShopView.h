#pragma once
// The window's picture of a shop session: the shop's look and its HUD painted by the renderer,
// and the shop's cameras. Declare it after the renderer, so it goes first.
#include "content/ShopHud.h"
#include "content/ShopLook.h"

namespace platform {
class GlesRenderer;
}

namespace content {

class ShopSession;

class ShopView {
  public:
    ShopView(ShopSession& session, platform::GlesRenderer& renderer);
    ShopView(const ShopView&) = delete;
    ShopView& operator=(const ShopView&) = delete;

    ShopHud& hud() { return _hud; }

  private:
    ShopLook _look;
    ShopHud _hud;
};

}  // namespace content
