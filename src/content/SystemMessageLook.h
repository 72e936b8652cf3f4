#pragma once
// The system message toast drawn over the game: a dark rounded panel with the message, both
// at the alphas the message component gives as it holds and fades.
#include <vector>

#include "platform/render/ScenePainter.h"
#include "platform/render/UiCanvasPainter.h"

namespace content {

class SystemMessageLook final : public platform::ScenePainter {
  public:
    void PaintOverlay(platform::RenderFrame& frame) override;

  private:
    std::vector<platform::UiTextLine> _lines;
};

}  // namespace content
