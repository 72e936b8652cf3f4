#pragma once
// How the shop looks: the floor, the walls and every facility, item and character drawn from
// primitive shapes by type, for objects that carry no MeshRenderer of their own. Balloons are
// drawn over their objects as camera-facing bubbles.
#include "content/StageLayout.h"
#include "platform/render/Color.h"
#include "platform/render/ScenePainter.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace content {

class ShopLook final : public platform::ScenePainter {
  public:
    explicit ShopLook(const StageLayout& layout) : _layout(layout) {}

    // The grass around the shop: the renderer clears to it.
    static constexpr platform::Color kGround = platform::Color::Hex(0x8fcf7a);

    void PaintWorld(platform::RenderFrame& frame) override;
    void PaintOverlay(platform::RenderFrame& frame) override;

  private:
    void PaintRoom(platform::RenderFrame& f, const platform::Transform* stage);
    void PaintObject(platform::RenderFrame& f, platform::GameObject* o);

    const StageLayout& _layout;
};

}  // namespace content
