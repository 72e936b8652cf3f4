#pragma once
// The heads-up drawing over the shop that is not a screen: the rising fly texts (behind the
// screens), and in front of them banknotes homing into the coin counter's icon as coins come in,
// the homing particles of the effect layer, and the floating stick while the finger steers. The
// counter itself is the coin screen, drawn with the other screens.
#include <array>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/ScenePainter.h"
#include "platform/ui/Canvas.h"

namespace platform {
class Canvas2D;
class Transform;
}  // namespace platform

class Human;
class ParticleEmitter;
class AdOverlayView;
namespace content {
struct ShopScene;
}  // namespace content

namespace view {

class ShopHud final : public platform::ScenePainter {
  public:
    ShopHud();
    ~ShopHud() override;
    ShopHud(const ShopHud&) = delete;
    ShopHud& operator=(const ShopHud&) = delete;

    // Follows this avatar (null: none) and gives the touch layer its ring and knob nodes.
    void Attach(Human* avatar);
    void Attach(const content::ShopScene& scene);
    Human* Avatar() const;

    // Both layers, for a painter of its own.
    void PaintOverlay(platform::RenderFrame& frame) override;
    // Behind the screens: the fly texts.
    void PaintBack(platform::RenderFrame& frame);
    // In front of the screens: the stick, the homing cash. The stick keeps off the ads (ads:
    // the window's overlay, or null) and off modal screens.
    void PaintFront(platform::RenderFrame& frame, const AdOverlayView* ads = nullptr);
    // The stick was drawn by the last paint.
    bool StickDrawn() const { return _stickDrawn; }
    // A modal screen (or the offline cover) is up.
    static bool ModalShown();

    // Where coins fly to on a canvas of this size: the coin screen's icon, else the top centre.
    static platform::Vector2 CounterIcon(float canvasWidth, float canvasHeight);

    static constexpr float kNoteTime = 0.6f;

  private:
    void OnCoin();
    void PaintFlyTexts(platform::RenderFrame& f);
    void PaintHoming(platform::RenderFrame& f);
    void PaintParticles(platform::RenderFrame& f);
    void PaintStick(platform::RenderFrame& f, const AdOverlayView* ads);

    platform::EventToken _coinToken = 0;
    platform::Ref<Human> _avatar;
    platform::Ref<platform::Transform> _ring, _knob;
    float _lastCoin = 0;
    bool _stickDrawn = false;

    struct Note {
        platform::Vector3 fromWorld;
        platform::Vector2 from;
        double born = 0;
        float bulge = 0;
        bool live = false, placed = false;
    };
    std::array<Note, 48> _notes{};
    int _nextNote = 0;
    std::vector<const ParticleEmitter*> _emitters;  // found by this frame's walk
};

}  // namespace view
