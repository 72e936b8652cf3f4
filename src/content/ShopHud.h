#pragma once
// The heads-up drawing over the shop that needs no screen: the coin counter with its counting
// text and icon pulse, banknotes homing into it as coins come in, the rising fly texts, and
// the floating stick while the finger steers.
#include <array>
#include <string>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/ScenePainter.h"

namespace platform {
class Transform;
}

class Human;

namespace content {

struct ShopScene;

class ShopHud final : public platform::ScenePainter {
  public:
    ShopHud();
    ~ShopHud() override;
    ShopHud(const ShopHud&) = delete;
    ShopHud& operator=(const ShopHud&) = delete;

    // Gives the touch layer its ring and knob nodes and remembers the avatar.
    void Attach(const ShopScene& scene);

    void PaintOverlay(platform::RenderFrame& frame) override;

    // The counter's text as last drawn ("12.3k").
    const std::string& CoinLabel() const { return _label; }
    // The text the counter settles on for the current balance.
    static std::string SettledCoinLabel();

    static constexpr float kCountTime = 0.7f;  // the counter's roll to a new value
    static constexpr float kPulseTime = 0.3f;  // the icon's pulse

  private:
    void OnCoin();
    void PaintCounter(platform::RenderFrame& f);
    void PaintFlyTexts(platform::RenderFrame& f);
    void PaintHoming(platform::RenderFrame& f);
    void PaintStick(platform::RenderFrame& f);
    static platform::Vector2 CounterIcon(float canvasHeight);

    platform::EventToken _coinToken = 0;
    platform::Ref<Human> _avatar;
    platform::Ref<platform::Transform> _ring, _knob;

    // The counter: it rolls between display values; the unit switches at once.
    float _shownFrom = 0, _shownTo = 0;
    std::string _unit;
    double _countStart = -1, _pulseStart = -1e9;
    float _lastCoin = 0;
    std::string _label;

    struct Note {
        platform::Vector3 fromWorld;
        platform::Vector2 from;
        double born = 0;
        float bulge = 0;
        bool live = false, placed = false;
    };
    std::array<Note, 48> _notes{};
    int _nextNote = 0;
};

}  // namespace content
