#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

struct PressState {
    Ref<Button> pressed;
    bool down = false;
};
PressState& Press() {
    static PressState s;
    return s;
}

void Collect(const Transform* t, bool isRoot, std::vector<Graphic*>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyed()) return;
    if (!isRoot && go->GetComponent<Canvas>()) return;  // drawn as its own layer
    const size_t from = out.size();
    go->GetComponents<Graphic>(out);
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                             [](const Graphic* g) { return !g->enabled() || !g->rectTransform(); }),
              out.end());
    for (const Transform* child : t->children()) Collect(child, false, out);
}

// What the hit test needs of a canvas: its raycast targets in drawing order, each with its
// rectangle. The rectangles are placed on the way down, each from the one it sits in, so
// none is worked out again from the canvas root for every graphic below it.
struct Target {
    const Graphic* graphic;
    Rect rect;
};
// The rectangle children are placed in: a RectTransform's (with its accumulated scale), or
// the canvas itself (none), exactly as RectTransform::GetCanvasRect finds it upwards.
struct Container {
    Rect rect;
    Vector2 scale;
    bool isCanvas;
};

void CollectTargets(const Transform* t, bool isRoot, const Container& in, const Rect& canvasRect,
                    std::vector<Graphic*>& scratch, std::vector<Target>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyed()) return;
    const bool hasCanvas = go->GetComponent<Canvas>() != nullptr;
    if (!isRoot && hasCanvas) return;  // a layer of its own
    Container here = in;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    Rect own{};
    if (hasCanvas) {
        own = canvasRect;
        here = {canvasRect, {1, 1}, true};
    } else if (rt) {
        own = in.isCanvas ? rt->PlaceIn(canvasRect, {1, 1}) : rt->PlaceIn(in.rect, in.scale);
        const Vector3 s = t->localScale();
        Vector2 scale{s.x, s.y};  // as RectTransform::CanvasScale
        if (!in.isCanvas) scale = {scale.x * in.scale.x, scale.y * in.scale.y};
        here = {own, scale, false};
    }
    if (rt) {
        scratch.clear();
        go->GetComponents<Graphic>(scratch);
        for (const Graphic* g : scratch)
            if (g->enabled() && g->raycastTarget) out.push_back({g, own});
    }
    for (const Transform* child : t->children()) CollectTargets(child, false, here, canvasRect, scratch, out);
}
}  // namespace

void Canvas::Awake() { Registry().push_back(Ref<Canvas>(this)); }

void Canvas::OnDestroy() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

void Canvas::Update() {
    // One canvas reads the input for all of them: the bottom one of this frame.
    static std::vector<Canvas*> active;
    ActiveCanvases(active);
    if (!active.empty() && active.front() == this) ProcessInput();
}

Vector2 Canvas::CanvasSize() {
    const int w = Input::screenWidth(), h = Input::screenHeight();
    if (w <= 0 || h <= 0) return {kReferenceWidth, kReferenceHeight};
    return {kReferenceWidth, kReferenceWidth * static_cast<float>(h) / static_cast<float>(w)};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPos) {
    const int w = Input::screenWidth();
    if (w <= 0) return screenPos;
    return screenPos * (kReferenceWidth / static_cast<float>(w));
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPos) {
    const int w = Input::screenWidth();
    if (w <= 0) return canvasPos;
    return canvasPos * (static_cast<float>(w) / kReferenceWidth);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    ActiveCanvases(out);
    return out;
}

void Canvas::ActiveCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (const Ref<Canvas>& r : Registry())
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // A stable insertion sort: a handful of canvases, and std::stable_sort may take a buffer.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->sortingOrder > c->sortingOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(transform(), true, out); }

void Canvas::RaycastAll(Vector3 screenPos, std::vector<Ref<GameObject>>& out) {
    const Vector2 p = ScreenToCanvas({screenPos.x, screenPos.y});
    // Asked in every frame a finger is down: the lists are kept, not made anew.
    static std::vector<Canvas*> canvases;
    static std::vector<Graphic*> scratch;
    static std::vector<Target> targets;
    ActiveCanvases(canvases);
    targets.clear();
    const Rect canvasRect = CanvasRect();
    for (Canvas* c : canvases) CollectTargets(c->transform(), true, {canvasRect, {1, 1}, true}, canvasRect, scratch, targets);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!it->rect.Contains(p)) continue;
        Ref<GameObject> obj(it->graphic->gameObject());
        if (std::find(out.begin(), out.end(), obj) == out.end()) out.push_back(obj);
    }
}

Button* Canvas::ButtonAt(Vector2 screenPos) {
    std::vector<Ref<GameObject>> hits;
    RaycastAll({screenPos.x, screenPos.y, 0}, hits);
    // Only the top-most target counts: a panel over a button hides it.
    if (hits.empty() || !hits.front()) return nullptr;
    Button* b = hits.front()->GetComponentInParent<Button>();
    return b && b->CanClick() ? b : nullptr;
}

void Canvas::ProcessInput() {
    PressState& s = Press();

    bool began = false, ended = false;
    Vector2 pos;
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        pos = t.position;
        began = t.phase == TouchPhase::Began;
        ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.phase == TouchPhase::Canceled) {
            s.pressed.Reset();
            s.down = false;
            return;
        }
    } else {
        pos = Input::mousePosition();
        began = Input::GetMouseButtonDown(0);
        ended = Input::GetMouseButtonUp(0);
    }
    if (began) {
        s.down = true;
        s.pressed = Ref<Button>(ButtonAt(pos));
    }
    if (ended && s.down) {
        s.down = false;
        Button* pressed = s.pressed.get();
        s.pressed.Reset();
        // A button removed between press and release reads as empty and clicks nothing.
        if (pressed && ButtonAt(pos) == pressed) pressed->Click();
    }
}

void Canvas::ResetInput() { Press() = PressState{}; }

void RaycastUI(Vector3 screenPos, std::vector<Ref<GameObject>>& out) { Canvas::RaycastAll(screenPos, out); }

}  // namespace platform::ui
