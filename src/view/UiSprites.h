#pragma once
// The game's named sprites on the screen canvases: the coin, the banknote and the plain shapes
// the screens name ("circle", "ring", "needle", …), drawn as shapes in the game's colours.
namespace platform {
class UiCanvasPainter;
}

namespace view {

// Sets every sprite the screens use on this painter.
void SetUiSprites(platform::UiCanvasPainter& painter);

}  // namespace view
