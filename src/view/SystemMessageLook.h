#pragma once
// The system message toast drawn over the game: a dark rounded panel with the message, both
// at the alphas the message component gives as it holds and fades. It stands in the middle of
// the screen canvas, clear of the heads-up rows above and of the title's buttons below.
#include <vector>

#include "platform/render/ScenePainter.h"
#include "platform/render/UiCanvasPainter.h"
#include "platform/ui/RectTransform.h"

namespace view {

class SystemMessageLook final : public platform::ScenePainter {
  public:
    void PaintOverlay(platform::RenderFrame& frame) override;

    // Where the toast's panel was last drawn on the picture's canvas (empty when not drawn).
    const platform::ui::Rect& LastPanel() const { return _panel; }
    // The panel's centre as a fraction of the screen canvas's height, from the bottom.
    static constexpr float kHeight = 0.6f;

  private:
    std::vector<platform::UiTextLine> _lines;
    platform::ui::Rect _panel{};
};

}  // namespace view
