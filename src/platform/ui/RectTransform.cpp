/*
 * Works out where an object's rectangle lies on the canvas from its anchors, pivot, offset, size
 * and local scale. Nothing is cached here: GetCanvasRect and CanvasScale climb the ancestors by
 * recursion on each call, and PlaceIn does the arithmetic for a parent already known. An object
 * holding a Canvas ends the climb with the full canvas rectangle.
 */
#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"

namespace platform::ui {

namespace {
// The nearest ancestor object's rectangle holder: a RectTransform, or a canvas root (null rect).
struct Container {
    const RectTransform* rect = nullptr;
    bool found = false;
};

// The search starts above t. Canvas is tested first, so a canvas root that also has a
// RectTransform gives a null rect. Ancestors with neither component are stepped over, and their
// scale is not counted.
Container FindContainer(const Transform* t) {
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) {
        GameObject* go = p->gameObject();
        if (go->GetComponent<Canvas>()) return {nullptr, true};
        if (auto* r = go->GetComponent<RectTransform>()) return {r, true};
    }
    return {};
}
}  // namespace

RectTransform& RectTransform::Stretch(float margin) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    // The anchors already span the parent, so the margin is taken off both sides: margin 20 in a
    // 1080 wide parent leaves 1080 - 40 = 1040.
    sizeDelta = {-2 * margin, -2 * margin};
    return *this;
}

RectTransform& RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    pivot = {0.5f, 0.5f};
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

RectTransform* RectTransform::ParentRect() const {
    return const_cast<RectTransform*>(FindContainer(transform()).rect);
}

Rect RectTransform::ParentCanvasRect() const {
    if (gameObject()->GetComponent<Canvas>()) return Canvas::CanvasRect();
    const RectTransform* parent = ParentRect();
    return parent ? parent->GetCanvasRect() : Canvas::CanvasRect();
}

Vector2 RectTransform::CanvasScale() const {
    const Vector3 s = transform()->localScale();
    Vector2 scale{s.x, s.y};
    if (gameObject()->GetComponent<Canvas>()) return scale;
    if (const RectTransform* parent = ParentRect()) {
        const Vector2 ps = parent->CanvasScale();
        scale = {scale.x * ps.x, scale.y * ps.y};
    }
    return scale;
}

Rect RectTransform::GetCanvasRect() const {
    if (gameObject()->GetComponent<Canvas>()) return Canvas::CanvasRect();
    const RectTransform* parent = ParentRect();
    const Rect p = parent ? parent->GetCanvasRect() : Canvas::CanvasRect();
    const Vector2 ps = parent ? parent->CanvasScale() : Vector2{1, 1};
    return PlaceIn(p, ps);
}

Rect RectTransform::PlaceIn(const Rect& p, Vector2 ps) const {
    const Vector3 own = transform()->localScale();

    const float ax0 = p.x + p.width * anchorMin.x, ax1 = p.x + p.width * anchorMax.x;
    const float ay0 = p.y + p.height * anchorMin.y, ay1 = p.y + p.height * anchorMax.y;
    // With both anchors at 0.5 in a 1080 wide parent, size 100, own scale 2 and parent scale 1, w
    // is (0 + 100) * 2 = 200; a centred pivot at 540 puts the left edge at 440.
    const float w = ((ax1 - ax0) + sizeDelta.x * ps.x) * own.x;
    const float h = ((ay1 - ay0) + sizeDelta.y * ps.y) * own.y;
    // The pivot sits at the anchors' pivot point plus the offset; the scale keeps it in place.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * ps.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * ps.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const {
    const Rect r = GetCanvasRect();
    const Vector2 pivotPoint{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    const Vector2 s = CanvasScale();
    // A zero scale divides by 1 instead, which keeps the result finite.
    return {(canvasPoint.x - pivotPoint.x) / (s.x != 0 ? s.x : 1),
            (canvasPoint.y - pivotPoint.y) / (s.y != 0 ? s.y : 1)};
}

}  // namespace platform::ui
