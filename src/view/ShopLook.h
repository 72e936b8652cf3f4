#pragma once
// How the shop looks: the floor, the walls and every facility, item and character drawn from
// primitive shapes by type, for objects that carry no MeshRenderer of their own. Balloons are
// drawn over their objects as camera-facing bubbles.
#include <string>
#include <vector>

#include "content/StageLayout.h"
#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/render/ScenePainter.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class GameObject;
class Transform;
namespace ui {
class Canvas;
class Graphic;
}  // namespace ui
}  // namespace platform

class Human;

namespace view {

class ShopLook final : public platform::ScenePainter {
  public:
    explicit ShopLook(const content::StageLayout& layout) : _layout(layout) {}

    // The grass around the shop: the renderer clears to it.
    static constexpr platform::Color kGround = platform::Color::Hex(0x8fcf7a);

    void PaintWorld(platform::RenderFrame& frame) override;
    void PaintOverlay(platform::RenderFrame& frame) override;

    // The balloons the last overlay drew, as rectangles on the drawing canvas.
    const std::vector<platform::ui::Rect>& DrawnBalloons() const { return _balloons; }
    // Where a character's balloon must stand clear of: the top of its drawn tower (world y).
    static float TowerTop(const Human& h);

  private:
    struct Stack {
        const platform::Transform* node = nullptr;
        platform::Vector3 at{};
    };
    void PaintRoom(platform::RenderFrame& f, const platform::Transform* stage);
    void PaintObject(platform::RenderFrame& f, platform::GameObject* o);
    // Where an item at `at` under `parent` is drawn: on a character's pile it keeps the tower's
    // spacing instead of a unit per item.
    platform::Vector3 TowerPlace(const platform::Transform* parent, platform::Vector3 at, float pitch) const;
    void CollectScreenRects(float width, float height);
    bool UnderScreen(const platform::ui::Rect& r) const;

    const content::StageLayout& _layout;
    // Reused from frame to frame.
    std::vector<Stack> _stacks;
    std::vector<platform::ui::Canvas*> _canvases;
    std::vector<platform::ui::Graphic*> _graphics;
    std::vector<platform::ui::Rect> _screenRects, _balloons;
    std::string _price;
};

}  // namespace view
