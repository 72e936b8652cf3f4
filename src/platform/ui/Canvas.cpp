#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// What the hit test keeps between calls, made from the canvases' shape alone (which objects,
// components and flags): the active canvases in registry order, and for each the rectangles on
// the way down to its raycast targets, in drawing order, without the subtrees that hold none.
// It holds while GameObject::ShapeVersion() and the raycast flags stay as they were; the
// rectangles themselves are placed anew in every call, from the anchors and scales of the
// moment, each from the one it sits in, exactly as RectTransform::GetCanvasRect finds it.
struct Node {
    const RectTransform* rt;  // null only on a canvas root without a rectangle
    int32_t container;        // the node whose rectangle this one is placed in; -1: the canvas
    bool isRoot;              // the canvas's own object: its rectangle is the canvas
    uint32_t firstTarget, endTarget;  // its raycast-target graphics in Kept::targets
};
struct Layer {
    Canvas* canvas;
    uint32_t firstNode, endNode;
};
// What a rectangle is placed from, besides the rectangle it sits in: its anchors, pivot, offset
// and size, and its object's scale, bit for bit.
struct Placing {
    float v[12];
    bool operator==(const Placing& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};
Placing PlacingOf(const RectTransform& rt) {
    const Vector3 s = rt.transform()->localScale();
    return {{rt.anchorMin.x, rt.anchorMin.y, rt.anchorMax.x, rt.anchorMax.y, rt.pivot.x, rt.pivot.y,
             rt.anchoredPosition.x, rt.anchoredPosition.y, rt.sizeDelta.x, rt.sizeDelta.y, s.x, s.y}};
}
bool SameBits(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Kept {
    uint64_t canvasesShape = UINT64_MAX;  // the shape `canvases` was made at
    uint64_t nodesShape = UINT64_MAX, nodesFlags = UINT64_MAX;
    std::vector<Canvas*> canvases;  // active, registry order
    std::vector<Layer> layers;      // one per canvas, alike
    std::vector<Node> nodes;
    std::vector<const Graphic*> targets;
    std::vector<Graphic*> scratch;
    // The rectangles as last placed, each with what it was placed from: a rectangle whose
    // inputs and container are as they were keeps its place (the same bits give the same
    // bits). `placed` is false when the nodes were gathered anew.
    bool placed = false;
    Rect placedCanvas;
    std::vector<Rect> rects;
    std::vector<Vector2> scales;
    std::vector<Placing> placings;
    std::vector<uint8_t> moved;  // this call placed it anew, or its rectangle changed
    std::vector<uint32_t> order;  // each call's layers by sorting order
};
Kept& Keep() {
    static Kept k;
    return k;
}

const std::vector<Canvas*>& KeptCanvases() {
    Kept& k = Keep();
    if (k.canvasesShape != GameObject::ShapeVersion()) {
        k.canvases.clear();
        for (const Ref<Canvas>& r : Registry())
            if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) k.canvases.push_back(c);
        k.canvasesShape = GameObject::ShapeVersion();
    }
    return k.canvases;
}

void Gather(const Transform* t, bool isRoot, int32_t container, Kept& k) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyed()) return;
    if (!isRoot && go->GetComponent<Canvas>()) return;  // a layer of its own
    const RectTransform* rt = go->GetComponent<RectTransform>();
    const size_t mark = k.nodes.size(), targetsMark = k.targets.size();
    int32_t here = container;  // a plain object between rectangles places nothing
    if (isRoot || rt) {
        k.nodes.push_back({rt, container, isRoot, 0, 0});
        if (rt) {
            k.scratch.clear();
            go->GetComponents<Graphic>(k.scratch);
            for (const Graphic* g : k.scratch)
                if (g->enabled() && g->raycastTarget) k.targets.push_back(g);
        }
        k.nodes.back().firstTarget = static_cast<uint32_t>(targetsMark);
        k.nodes.back().endTarget = static_cast<uint32_t>(k.targets.size());
        here = isRoot ? -1 : static_cast<int32_t>(mark);
    }
    for (const Transform* child : t->children()) Gather(child, false, here, k);
    if (k.targets.size() == targetsMark) k.nodes.resize(mark);  // nothing below can be hit
}

void KeepTargets() {
    Kept& k = Keep();
    const std::vector<Canvas*>& canvases = KeptCanvases();
    if (k.nodesShape == GameObject::ShapeVersion() && k.nodesFlags == RaycastFlag::Changes()) return;
    k.layers.clear();
    k.nodes.clear();
    k.targets.clear();
    for (Canvas* c : canvases) {
        const auto first = static_cast<uint32_t>(k.nodes.size());
        Gather(c->transform(), true, -1, k);
        k.layers.push_back({c, first, static_cast<uint32_t>(k.nodes.size())});
    }
    k.nodesShape = GameObject::ShapeVersion();
    k.nodesFlags = RaycastFlag::Changes();
    k.placed = false;
}

// Brings every node's rectangle up to date. Anchors, sizes and scales are plain fields, so each
// is read again in every call; only the arithmetic of a rectangle whose inputs held is saved.
void PlaceNodes(Kept& k, const Rect& canvasRect) {
    const size_t count = k.nodes.size();
    const bool fresh = !k.placed || !SameBits(canvasRect, k.placedCanvas);
    if (!k.placed) {
        k.rects.resize(count);
        k.scales.resize(count);
        k.placings.resize(count);
        k.moved.resize(count);
    }
    k.placed = true;
    k.placedCanvas = canvasRect;
    // A container comes before the nodes placed in it (gathered depth first).
    for (size_t i = 0; i < count; ++i) {
        const Node& n = k.nodes[i];
        if (n.isRoot) {
            k.rects[i] = canvasRect;
            k.moved[i] = fresh;
            continue;
        }
        const Placing placing = PlacingOf(*n.rt);
        const bool containerMoved = n.container < 0 ? fresh : k.moved[static_cast<size_t>(n.container)] != 0;
        if (!fresh && !containerMoved && placing == k.placings[i]) {
            k.moved[i] = 0;
            continue;
        }
        k.placings[i] = placing;
        Rect r;
        Vector2 scale;
        if (n.container < 0) {
            r = n.rt->PlaceIn(canvasRect, {1, 1});
            scale = {placing.v[10], placing.v[11]};
        } else {
            const auto c = static_cast<size_t>(n.container);
            const Vector2 ps = k.scales[c];
            r = n.rt->PlaceIn(k.rects[c], ps);
            scale = {placing.v[10] * ps.x, placing.v[11] * ps.y};
        }
        k.moved[i] = fresh || !SameBits(r, k.rects[i]) ||
                     std::memcmp(&scale, &k.scales[i], sizeof scale) != 0;
        k.rects[i] = r;
        k.scales[i] = scale;
    }
}

// A stable insertion sort by sorting order: a handful of canvases, and std::stable_sort may
// take a buffer.
template <typename T, typename OrderOf>
void SortByOrder(std::vector<T>& list, OrderOf orderOf) {
    for (size_t i = 1; i < list.size(); ++i) {
        T c = list[i];
        size_t j = i;
        for (; j > 0 && orderOf(list[j - 1]) > orderOf(c); --j) list[j] = list[j - 1];
        list[j] = c;
    }
}
}  // namespace

void Canvas::Awake() {
    // The hit test keeps what it found of this canvas until its shape changes.
    gameObject()->WatchShape();
    Registry().push_back(Ref<Canvas>(this));
}

void Canvas::OnDestroy() {
    // References that already read empty are swept out along with this one.
    std::erase_if(Registry(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

void Canvas::Update() {
    // One canvas reads the input for all of them: the bottom one of this frame, the first of
    // the lowest sorting order.
    const Canvas* bottom = nullptr;
    for (const Canvas* c : KeptCanvases())
        if (!bottom || c->sortingOrder < bottom->sortingOrder) bottom = c;
    if (bottom == this) ProcessInput();
}

Vector2 Canvas::CanvasSize() {
    const int w = Input::screenWidth(), h = Input::screenHeight();
    if (w <= 0 || h <= 0) return {kReferenceWidth, kReferenceHeight};
    // The width is fixed and the height follows the aspect: a 720 × 1600 screen gives 1080 × 2400.
    return {kReferenceWidth, kReferenceWidth * static_cast<float>(h) / static_cast<float>(w)};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPos) {
    const int w = Input::screenWidth();
    if (w <= 0) return screenPos;
    // One factor serves both axes because the canvas keeps the screen's aspect. On a 720-wide
    // screen it is 1.5, so (360, 640) becomes (540, 960).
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
    out = KeptCanvases();
    SortByOrder(out, [](const Canvas* c) { return c->sortingOrder; });
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(transform(), true, out); }

void Canvas::RaycastAll(Vector3 screenPos, std::vector<Ref<GameObject>>& out) {
    const Vector2 p = ScreenToCanvas({screenPos.x, screenPos.y});
    // Asked in every frame a finger is down: what it is made from is kept, not found anew.
    KeepTargets();
    Kept& k = Keep();
    k.order.clear();
    for (uint32_t i = 0; i < k.layers.size(); ++i) k.order.push_back(i);
    SortByOrder(k.order, [&k](uint32_t i) { return k.layers[i].canvas->sortingOrder; });
    PlaceNodes(k, CanvasRect());
    // Top-most first: the last layer, the last node, the last graphic.
    for (auto l = k.order.rbegin(); l != k.order.rend(); ++l) {
        for (uint32_t i = k.layers[*l].endNode; i-- > k.layers[*l].firstNode;) {
            const Node& n = k.nodes[i];
            if (n.firstTarget == n.endTarget || !k.rects[i].Contains(p)) continue;
            for (uint32_t g = n.endTarget; g-- > n.firstTarget;) {
                Ref<GameObject> obj(k.targets[g]->gameObject());
                if (std::find(out.begin(), out.end(), obj) == out.end()) out.push_back(obj);
            }
        }
    }
}

Button* Canvas::ButtonAt(Vector2 screenPos) {
    std::vector<Ref<GameObject>> hits;
    RaycastAll({screenPos.x, screenPos.y, 0}, hits);
    // Only the top-most target counts: a panel over a button hides it.
    if (hits.empty() || !hits.front()) return nullptr;
    // The graphic that was hit may be a child of the button, so the search goes up the parents.
    Button* b = hits.front()->GetComponentInParent<Button>();
    return b && b->CanClick() ? b : nullptr;
}

void Canvas::ProcessInput() {
    PressState& s = Press();

    bool began = false, ended = false;
    Vector2 pos;
    // The first touch takes precedence; the mouse is read only when there is no touch.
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
    // The press is handled before the release, so when both are reported in one frame the click
    // still happens.
    if (began) {
        s.down = true;
        s.pressed = Ref<Button>(ButtonAt(pos));
    }
    if (ended && s.down) {
        s.down = false;
        Button* pressed = s.pressed.get();
        // Cleared before Click, so the listeners run with no press pending.
        s.pressed.Reset();
        // A button removed between press and release reads as empty and clicks nothing.
        if (pressed && ButtonAt(pos) == pressed) pressed->Click();
    }
}

void Canvas::ResetInput() { Press() = PressState{}; }

void RaycastUI(Vector3 screenPos, std::vector<Ref<GameObject>>& out) { Canvas::RaycastAll(screenPos, out); }

}  // namespace platform::ui
