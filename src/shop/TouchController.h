#pragma once
// The scene's touch layer: the floating stick drawn on the canvas, optional trail marks, and the
// touch events the avatar and the game flow listen to.
#include <functional>
#include <vector>

#include "persistence/AssetContainer.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "shop/TouchBase.h"

class TouchController : public TouchBase {
  public:
    // Set when the object is created; cleared when that object goes.
    static inline TouchController* Inst = nullptr;
    // Whether the game is in its play state (taps there are counted); set by the game flow.
    static inline std::function<bool()> IsPlayState;

    Template OrbitTexObj;  // one trail mark
    std::vector<platform::Ref<platform::GameObject>> _orbitList;

    platform::Event<const TouchInfo&> OnTouchStart;
    platform::Event<const TouchInfo&> OnTouchMove;
    platform::Event<const TouchInfo&> OnTouchEnd;
    platform::Event<TouchState, const TouchInfo&> OnTouch;

    void Awake() override;
    void OnDestroy() override;

    void DrawOrbit(const TouchInfo& e);
    void ResetOrbit();

    bool IsTouching() const { return _isTouching; }

  protected:
    void TouchStart(const TouchInfo& e) override;
    void TouchMove(const TouchInfo& e) override;
    void TouchEnd(const TouchInfo& e) override;

  private:
    bool _isTouching = false;
};
