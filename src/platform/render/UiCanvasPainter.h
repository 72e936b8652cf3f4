#pragma once
// Draws the screen canvases through the 2-D canvas: every active canvas in sorting order, and in
// each its images and text labels in drawing order. The UI's reference canvas is fitted into the
// picture's canvas and centred. Images turn with their objects' rotations about the pivots (their
// own and their rectangle ancestors'); labels wrap at spaces or shrink to stay inside their
// rectangles. An image whose sprite name the game has set (SetSprite) is drawn by the game's
// function; any other image is the plain rounded rectangle. Its lists keep their capacity, so a
// steady screen allocates nothing per frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/render/ScenePainter.h"
#include "platform/render/TextRenderer.h"

namespace platform {

class Canvas2D;

namespace ui {
class Canvas;
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace ui

// UI canvas units to drawing canvas units.
struct UiFit {
    float scale = 1;
    Vector2 offset{};
    Vector2 Map(Vector2 p) const { return {p.x * scale + offset.x, p.y * scale + offset.y}; }
    // A UI canvas of `ui` units fitted into a drawing canvas of width × height, centred.
    static UiFit Into(Vector2 ui, float width, float height);
    // The current UI canvas (ui::Canvas::CanvasSize) into that drawing canvas.
    static UiFit Current(float width, float height);
};

// Where a rectangle lands on the drawing canvas.
struct UiQuad {
    Vector2 centre{};
    Vector2 size{};
    float degrees = 0;  // anticlockwise
};

struct UiTextLine {
    std::string_view text;
    float width = 0;
};

class UiCanvasPainter final : public ScenePainter {
  public:
    UiCanvasPainter();

    void PaintOverlay(RenderFrame& frame) override;
    void Paint(Canvas2D& canvas);

    // The rectangle of an element with the turns of it and its rectangle ancestors applied.
    static UiQuad Place(const ui::RectTransform& rect, const UiFit& fit);
    // The lines of `text` and the letter size that fit a box of `box` units, starting from
    // `size`: one line when it fits, else wrapped at spaces (and at line breaks) and made smaller
    // until the lines fit, down to a third of the size. `lines` is cleared and reused.
    static float FitText(const TextRenderer& text, std::string_view s, float size, FontStyle font,
                         Vector2 box, std::vector<UiTextLine>& lines);
    static constexpr float kLineHeight = 1.18f;  // of the letter size

    // Draws an image with this sprite name (matched without regard to case) in its placed
    // rectangle, in its colour, with its corner radius in drawing units.
    using SpriteDraw = void (*)(Canvas2D& canvas, const UiQuad& at, Color color, float radius);
    void SetSprite(std::string_view name, SpriteDraw draw);

    // What the last Paint drew.
    int graphicsDrawn() const { return _drawn; }

  private:
    void DrawImage(Canvas2D& c, const ui::Image& image, const UiFit& fit);
    void DrawText(Canvas2D& c, const ui::Text& text, const UiFit& fit);

    std::vector<ui::Canvas*> _canvases;
    std::vector<ui::Graphic*> _graphics;
    std::vector<UiTextLine> _lines;
    struct Sprite {
        std::string name;  // lower case
        SpriteDraw draw;
    };
    std::vector<Sprite> _sprites;
    int _drawn = 0;
};

}  // namespace platform
