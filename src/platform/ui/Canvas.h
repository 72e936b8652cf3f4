#pragma once
// The root of a screen canvas. Its rectangle is the reference canvas scaled to the screen's
// width: 1080 units wide and as tall as the screen's aspect makes it (1920 on a 9:16 screen).
// Canvases draw in sorting order, later ones on top; inside one, children over parents and
// later siblings over earlier ones. A canvas nested in another starts a layer of its own.
//
// The canvases also deliver taps to buttons, once per frame whatever their number.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

class Graphic;
class Button;

class Canvas : public Component {
  public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    int sortingOrder = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The canvas size in canvas units for the current screen.
    static Vector2 CanvasSize();
    static Rect CanvasRect() { return {0, 0, CanvasSize().x, CanvasSize().y}; }
    // Screen pixels (origin bottom-left) to canvas units, and back.
    static Vector2 ScreenToCanvas(Vector2 screenPos);
    static Vector2 CanvasToScreen(Vector2 canvasPos);

    // The active canvases, bottom layer first.
    static std::vector<Canvas*> ActiveCanvases();
    // The same into a list the caller keeps, so a frame's drawing allocates nothing.
    static void ActiveCanvases(std::vector<Canvas*>& out);
    // This canvas's visible graphics in drawing order (nested canvases excluded).
    void CollectGraphics(std::vector<Graphic*>& out) const;

    // Every object with a raycast-target graphic under a screen point, top-most first.
    static void RaycastAll(Vector3 screenPos, std::vector<Ref<GameObject>>& out);
    // The button that a tap at this point would click, or null.
    static Button* ButtonAt(Vector2 screenPos);

    // Reads this frame's touch or mouse and clicks buttons (the bottom canvas calls it each frame).
    static void ProcessInput();
    // Forgets a press in progress (tests; a new scene).
    static void ResetInput();
};

// The hook the touch layer takes to ask what UI lies under a finger (TouchBase::RaycastUI).
void RaycastUI(Vector3 screenPos, std::vector<Ref<GameObject>>& out);

}  // namespace platform::ui
