#pragma once
// A floating stick for one finger: where the finger goes down becomes the stick's centre, and
// the centre is pulled along behind the finger once the drag exceeds a radius (a fraction of
// the screen width). Reads the touch, or the mouse when no finger touches, once per frame and
// hands snapshots to TouchStart / TouchMove / TouchEnd.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "shop/TouchInfo.h"

class TouchBase : public platform::Component {
  public:
    // Fills the UI elements under a screen point; left empty, nothing counts as UI.
    using UIRaycaster = std::function<void(platform::Vector3 screenPos,
                                           std::vector<platform::Ref<platform::GameObject>>& out)>;

    // Scene tunables.
    bool _isDispPad = true;
    bool _isDispTrail = false;
    platform::Ref<platform::Transform> UI_TapStick;  // the knob
    platform::Ref<platform::Transform> UI_TapRing;   // the ring
    platform::Ref<platform::Transform> _canvasRT;
    float _padRatio = 0;  // knob size / ring size; 0: half the ring
    float TOUCH_CLAMP_MAG = 0.05f;
    bool _canTap = true;
    UIRaycaster RaycastUI;

    std::vector<platform::Ref<platform::GameObject>> LastTouchRayCastResult;

    float TouchClampMag() const { return TOUCH_CLAMP_MAG; }
    // Also resizes the stick.
    void SetTouchClampMag(float mag);

    void OnEnable() override;
    void Update() override;

    bool IsTouch() const { return _isTouch; }
    bool IsPadShown() const { return _isPadShown; }
    // Edge lengths in reference canvas units (1080 wide).
    float RingSize() const { return _ringSize; }
    float StickSize() const { return _stickSize; }

  protected:
    virtual void TouchStart(const TouchInfo& e) {}
    virtual void TouchMove(const TouchInfo& e) {}
    virtual void TouchEnd(const TouchInfo& e) {}

    void SizeStick();
    // Screen pixels to the reference canvas (1080 units wide).
    static platform::Vector3 ScreenToCanvas(platform::Vector3 screenPos);

    int _touchCount = 0;
    int _fingerID = 0;
    bool _isTouch = false;
    bool _isInitTouch = false;
    platform::Vector3 _screenStartPos{};
    platform::Vector3 _screenStartModPos{};
    platform::Vector3 _screenBeforePos{};
    platform::Vector3 _screenLastPos{};
    platform::Vector3 _prevMovePos{};
    float _clampLength = 0;
    bool _isUITouchStart = false;
    bool _isUITouching = false;
    bool _isPadShown = false;

  private:
    bool ReadEvent(TouchEvent& out);
    void InitTouch(platform::Vector3 pos);
    void InputStart(TouchEvent ev);
    void InputMove(TouchEvent ev);
    void InputEnd(TouchEvent ev);
    void ClampStartModPos();
    TouchInfo MakeInfo(TouchState state) const;
    void ShowPad(bool show);

    float _ringSize = 0;
    float _stickSize = 0;
};
