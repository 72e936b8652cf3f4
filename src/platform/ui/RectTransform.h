#pragma once
// A rectangle placed by anchors inside its parent's rectangle, in canvas units (the reference
// canvas is 1080 wide; origin bottom-left, y up). The root of a canvas fills the whole canvas.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
  public:
    // Fractions of the parent rectangle; equal min and max pin a point, unequal ones stretch.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};   // the pivot's offset from the anchor point
    Vector2 sizeDelta{100, 100};  // size added to the anchors' span

    // Fills the parent, inset by margin on every side.
    RectTransform& Stretch(float margin = 0);
    // Pins the centre at an offset from a point of the parent, with a fixed size.
    RectTransform& Place(Vector2 anchor, Vector2 position, Vector2 size);

    // The rectangle on the canvas, with the objects' local scales applied about the pivots.
    Rect GetCanvasRect() const;
    // The same, given the rectangle it is placed in and that rectangle's accumulated scale
    // (the hit test walks down the tree and knows both already).
    Rect PlaceIn(const Rect& parent, Vector2 parentScale) const;
    // The accumulated local scale (x, y) of this object and its rectangle ancestors.
    Vector2 CanvasScale() const;
    // The rectangle this one is placed in: the parent's, or the canvas.
    Rect ParentCanvasRect() const;
    RectTransform* ParentRect() const;
    // A canvas point as seen from this rectangle's pivot.
    Vector2 CanvasToLocal(Vector2 canvasPoint) const;
};

}  // namespace platform::ui
