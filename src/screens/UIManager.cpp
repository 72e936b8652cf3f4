/*
 * Builds the UI canvas, publishes the live registry through Inst and converts points between
 * screen, canvas and effect stage. CreateInScene makes the objects, and Init then fills in the
 * default parent and templates that setUI relies on. Conversions meet in canvas coordinates, from
 * which a target rectangle's local position is taken where one applies.
 */
#include "screens/UIManager.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "screens/IScreenHost.h"

using platform::Vector2;
using platform::Vector3;
using platform::ui::Canvas;
using platform::ui::RectTransform;

UIManager* UIManager::CreateInScene() {
    platform::GameObject* root = platform::GameObject::Create("UICanvas");
    root->AddComponent<Canvas>();
    auto* canvasRect = root->AddComponent<RectTransform>();
    canvasRect->Stretch();
    platform::GameObject* stage = platform::GameObject::Create("UIStage", root->transform());
    stage->AddComponent<RectTransform>()->Stretch();
    platform::GameObject* eff = platform::GameObject::Create("EffectStage2D", root->transform());
    auto* effRect = eff->AddComponent<RectTransform>();
    effRect->Stretch();
    auto* mgr = root->AddComponent<UIManager>();
    mgr->UICanvas = canvasRect;
    mgr->UIStage = stage;
    mgr->_effStageRTF = effRect;
    return mgr;
}

void UIManager::Awake() { _inst = this; }

void UIManager::OnDestroy() {
    // A newer manager may already have replaced this one; its registration must survive.
    if (_inst.get() == this) _inst.Reset();
}

// Drops the records of open screens without destroying them, and copies the templates, so ones
// registered later are not seen until the next Init.
void UIManager::Init() {
    _Stage = UIStage ? UIStage->transform() : transform();
    UIInst.clear();
    _cashe.clear();
    UIPrefabList = UsePrefabOverride ? PrefabOverride : Templates;
    _isInitialized = true;
}

// Falls back to the whole canvas when there is no effect stage.
const RectTransform* UIManager::EffectRect() const {
    if (const RectTransform* r = _effStageRTF.get()) return r;
    return UICanvas.get();
}

Vector2 UIManager::ScreenToCanvasPos(Vector2 ScreenPos) const {
    return ScreenToCanvasPos(UICanvas.get(), ScreenPos);
}

Vector2 UIManager::ScreenToCanvasPos(const RectTransform* ParentRTF, Vector2 ScreenPos) const {
    const Vector2 c = Canvas::ScreenToCanvas(ScreenPos);
    return ParentRTF ? ParentRTF->CanvasToLocal(c) : c;
}

// The parent makes no difference, since canvas points serve as world points.
Vector2 UIManager::ScreenToCanvasWorldPos(const RectTransform*, Vector2 ScreenPos) const {
    return Canvas::ScreenToCanvas(ScreenPos);
}

Vector2 UIManager::Canvas2CanvasPos(const RectTransform* targetRTF) const {
    if (!targetRTF) return {};
    const platform::ui::Rect r = targetRTF->GetCanvasRect();
    // The pivot's canvas position: x 100, width 200 and pivot 0.5 give 200.
    const Vector2 p{r.x + r.width * targetRTF->pivot.x, r.y + r.height * targetRTF->pivot.y};
    return Canvas2CanvasPos(Vector3{p.x, p.y, 0});
}

Vector2 UIManager::Canvas2CanvasPos(Vector3 worldPos) const {
    const Vector2 p{worldPos.x, worldPos.y};
    const RectTransform* eff = EffectRect();
    return eff ? eff->CanvasToLocal(p) : p;
}

Vector2 UIManager::WorldToCanvasPos(Vector3 pos) const {
    Vector2 screen;
    // When the projection fails, a default Vector2 is returned.
    if (!IScreenHost::RequestWorldToScreen(pos, screen)) return {};
    const Vector2 c = Canvas::ScreenToCanvas(screen);
    const RectTransform* eff = EffectRect();
    return eff ? eff->CanvasToLocal(c) : c;
}
