#pragma once
// The game scene's screen registry, with the conversions between the screen, the canvas and
// the shop that the coin effects and the touch pad use. The canvas is an overlay: a point on
// it is its own "world" position.
#include <map>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIList.h"
#include "screens/UIManagerBase.h"

class UIManager : public UIManagerBase<UIList> {
  public:
    static UIManager* Inst() { return _inst.get(); }

    // Builds the scene's canvas ("UICanvas", with "UIStage" for the screens and "EffectStage2D"
    // over them) and the registry on it. Init still has to run before screens open.
    static UIManager* CreateInScene();

    platform::Ref<platform::ui::RectTransform> UICanvas;
    platform::Ref<platform::GameObject> UIStage;
    platform::Ref<platform::ui::RectTransform> _effStageRTF;

    bool isInitialized() const { return _isInitialized; }

    // The screens' templates, registered by the scene builders at boot; a test may set others
    // before Init.
    static inline std::map<UIList, Template> Templates;
    static inline std::map<UIList, Template> PrefabOverride;
    static inline bool UsePrefabOverride = false;

    void Awake() override;
    void OnDestroy() override;
    void Init();

    platform::Vector2 ScreenToCanvasPos(platform::Vector2 ScreenPos) const;
    platform::Vector2 ScreenToCanvasPos(const platform::ui::RectTransform* ParentRTF,
                                        platform::Vector2 ScreenPos) const;
    platform::Vector2 ScreenToCanvasWorldPos(const platform::ui::RectTransform* ParentRTF,
                                             platform::Vector2 ScreenPos) const;
    platform::Vector2 Canvas2CanvasPos(const platform::ui::RectTransform* targetRTF) const;
    platform::Vector2 Canvas2CanvasPos(platform::Vector3 worldPos) const;
    platform::Vector2 WorldToCanvasPos(platform::Vector3 pos) const;

  private:
    const platform::ui::RectTransform* EffectRect() const;

    static inline platform::Ref<UIManager> _inst;
    bool _isInitialized = false;
};
