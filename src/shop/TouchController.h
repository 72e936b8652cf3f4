#pragma once
// The scene's touch layer: the floating stick drawn on the canvas, optional trail marks, and the
// touch events the avatar and the game flow listen to. Taps in the play state (IPlayState) are counted.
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
