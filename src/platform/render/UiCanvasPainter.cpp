/*
 * Turns the active UI canvases into rounded rectangles, sprite calls and text on a 2-D canvas.
 * Paint computes one fit from UI units to drawing units, gathers each canvas's graphics into
 * reused lists and hands each to DrawImage or DrawText. Both go through Place for the position;
 * labels then go through FitText, which uses Wrap when one line will not do. Canvases and graphics
 * are drawn in list order, so later ones cover earlier ones. The text lines are views into the
 * label's string and are used up before the next label is fitted.
 */
#include "platform/render/UiCanvasPainter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

constexpr float kDeg = 0.017453292519943295f;

// The turn of a local rotation in the canvas plane, anticlockwise degrees.
float PlaneDegrees(Quaternion q) {
    // The common unturned case returns exactly 0, which Place tests for to skip the pivot
    // arithmetic.
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    const Vector3 v = q * Vector3{1, 0, 0};
    // The x axis points straight out of the plane here, so it has no angle within it.
    if (std::fabs(v.x) < 1e-9f && std::fabs(v.y) < 1e-9f) return 0;
    return std::atan2(v.y, v.x) / kDeg;
}

Vector2 Turn(Vector2 v, float degrees) {
    const float c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Only `name` is lowered, so `a` must already be lower case, as SetSprite stores it.
bool Is(std::string_view name, std::string_view a) {
    if (name.size() != a.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(name[i]))) != a[i]) return false;
    return true;
}

// Fills each line with as many words as fit. If "aa bb" fits and "aa bb cc" does not, the lines
// are "aa bb" and "cc". Each line break ends a paragraph, and an empty paragraph still gives an
// empty line, so blank lines keep their height. The lines point into `s`, which must outlive them.
void Wrap(const TextRenderer& tr, std::string_view s, float size, FontStyle font, float maxW,
          std::vector<UiTextLine>& lines) {
    lines.clear();
    size_t para = 0;
    while (true) {
        size_t paraEnd = s.find('\n', para);
        if (paraEnd == std::string_view::npos) paraEnd = s.size();
        size_t start = para;
        while (true) {
            size_t end = start, scan = start;
            float width = 0;
            while (scan < paraEnd) {
                size_t sp = s.find(' ', scan);
                // The search can run past this paragraph, so a space found in a later one is cut
                // back to the paragraph's end.
                if (sp == std::string_view::npos || sp > paraEnd) sp = paraEnd;
                const float w = tr.Measure(s.substr(start, sp - start), size, font);
                // `end` still holds the last word that fitted; once there is one, the word that
                // overflows is left for the next line.
                if (w > maxW && end != start) break;
                end = sp;
                width = w;
                scan = sp + 1;
                if (w > maxW) break;  // one word wider than the box: it stands alone
            }
            lines.push_back({s.substr(start, end - start), width});
            // Spaces at the break are dropped, so a wrapped line does not begin with them.
            start = end + 1;
            while (start < paraEnd && s[start] == ' ') ++start;
            if (start >= paraEnd) break;
        }
        if (paraEnd >= s.size()) break;
        para = paraEnd + 1;
    }
}

}  // namespace

UiFit UiFit::Into(Vector2 ui, float width, float height) {
    UiFit f;
    if (ui.x <= 0 || ui.y <= 0) return f;
    // The smaller ratio keeps the whole UI visible. A 1080 × 1920 UI in 540 × 1200 takes 0.5
    // rather than 0.625, and the spare 240 units of height become an offset of 120. An empty UI
    // size returns the identity fit above.
    f.scale = std::min(width / ui.x, height / ui.y);
    f.offset = {(width - ui.x * f.scale) * 0.5f, (height - ui.y * f.scale) * 0.5f};
    return f;
}

UiFit UiFit::Current(float width, float height) { return Into(ui::Canvas::CanvasSize(), width, height); }

UiCanvasPainter::UiCanvasPainter() {
    _canvases.reserve(16);
    _graphics.reserve(512);
    _lines.reserve(16);
}

UiQuad UiCanvasPainter::Place(const ui::RectTransform& rt, const UiFit& fit) {
    const ui::Rect r = rt.GetCanvasRect();
    UiQuad q;
    Vector2 centre = r.center();
    // Innermost turn first, each about its own (unturned) pivot, as nested frames turn.
    for (const ui::RectTransform* n = &rt; n; n = n->ParentRect()) {
        // The walk ends at the nearest object with a Canvas, whose own turn is not applied.
        if (n->gameObject()->GetComponent<ui::Canvas>()) break;
        const float a = PlaneDegrees(n->transform()->localRotation());
        if (a == 0) continue;
        const ui::Rect nr = n == &rt ? r : n->GetCanvasRect();
        const Vector2 pivot{nr.x + nr.width * n->pivot.x, nr.y + nr.height * n->pivot.y};
        // Only the centre needs moving, since the size is unchanged by turning and the angles add
        // up. A centre 10 to the right of the pivot, turned by 90 degrees, ends 10 above it.
        centre = pivot + Turn(centre - pivot, a);
        q.degrees += a;
    }
    q.centre = fit.Map(centre);
    // Mapped last, because the pivots above are in UI units. A mirrored rectangle has negative
    // extents, hence the absolute sizes.
    q.size = {std::fabs(r.width) * fit.scale, std::fabs(r.height) * fit.scale};
    return q;
}

float UiCanvasPainter::FitText(const TextRenderer& tr, std::string_view s, float size, FontStyle font,
                               Vector2 box, std::vector<UiTextLine>& lines) {
    lines.clear();
    if (s.empty() || size <= 0) return size;
    // Text with a line break skips the one-line test, as Measure would count the break as a
    // character.
    if (s.find('\n') == std::string_view::npos) {
        const float w = tr.Measure(s, size, font);
        // A box without width sets no limit on a single line.
        if (w <= box.x || box.x <= 0) {
            lines.push_back({s, w});
            return size;
        }
    }
    const float smallest = size / 3;
    // Wraps afresh at each size, since smaller letters change where lines break. From 30 it tries
    // 30, 27, 24.3 and so on to about 10.5; the next step would fall below 10, so that size is
    // returned even if the text still overflows.
    for (float sz = size;; sz *= 0.9f) {
        Wrap(tr, s, sz, font, box.x, lines);
        float widest = 0;
        for (const UiTextLine& l : lines) widest = std::max(widest, l.width);
        const float height = static_cast<float>(lines.size()) * sz * kLineHeight;
        // The half unit absorbs rounding. A single line is accepted whatever the box's height.
        const bool fits = widest <= box.x + 0.5f && (lines.size() == 1 || height <= box.y + 0.5f);
        if (fits || sz * 0.9f < smallest) return sz;
    }
}

void UiCanvasPainter::PaintOverlay(RenderFrame& frame) { Paint(frame.canvas()); }

void UiCanvasPainter::Paint(Canvas2D& c) {
    _drawn = 0;
    const UiFit fit = UiFit::Current(c.width(), c.height());
    ui::Canvas::ActiveCanvases(_canvases);
    for (ui::Canvas* canvas : _canvases) {
        _graphics.clear();
        canvas->CollectGraphics(_graphics);
        for (ui::Graphic* g : _graphics) {
            if (g->color.a <= 0.002f) continue;
            if (auto* img = dynamic_cast<ui::Image*>(g)) {
                DrawImage(c, *img, fit);
            } else if (auto* text = dynamic_cast<ui::Text*>(g)) {
                DrawText(c, *text, fit);
            }
        }
    }
}

void UiCanvasPainter::DrawImage(Canvas2D& c, const ui::Image& img, const UiFit& fit) {
    const ui::RectTransform* rt = img.rectTransform();
    UiQuad q = Place(*rt, fit);
    const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (q.size.x <= 0 || q.size.y <= 0 || fill <= 0) return;
    // A width of 100 filled to 0.25 is cut by 75, and the centre moves 37.5 back along the turned
    // axis, so the left edge stays where it was.
    if (fill < 1) {
        // Filled from the left edge of the (turned) rectangle.
        const float cut = q.size.x * (1 - fill);
        q.size.x -= cut;
        q.centre = q.centre + Turn({-cut / 2, 0}, q.degrees);
    }
    const Vector2 s = rt->CanvasScale();
    // Under uneven scaling the smaller axis sets the radius.
    const float radius = img.cornerRadius * fit.scale * std::min(std::fabs(s.x), std::fabs(s.y));
    ++_drawn;
    if (!img.sprite.empty()) {
        // A name with no entry falls through to the plain rectangle below.
        for (const Sprite& entry : _sprites) {
            if (Is(img.sprite, entry.name)) {
                entry.draw(c, q, img.color, radius);
                return;
            }
        }
    }
    c.RoundRect(q.centre, q.size, radius, img.color, q.degrees);
}

void UiCanvasPainter::SetSprite(std::string_view name, SpriteDraw draw) {
    std::string lower(name);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Setting a name again replaces its function, so the list holds one entry per name.
    for (Sprite& s : _sprites) {
        if (s.name == lower) {
            s.draw = draw;
            return;
        }
    }
    _sprites.push_back({std::move(lower), draw});
}

void UiCanvasPainter::DrawText(Canvas2D& c, const ui::Text& t, const UiFit& fit) {
    const TextRenderer* tr = c.text();
    if (!tr || !tr->IsLoaded() || t.text.empty()) return;
    const ui::RectTransform* rt = t.rectTransform();
    // Only the centre and size are used below, not the angle, so a label stays upright at its
    // turned position.
    const UiQuad q = Place(*rt, fit);
    const float scale = std::fabs(rt->CanvasScale().y) * fit.scale;
    if (q.size.x <= 0 || scale <= 0) return;
    TextStyle st;
    st.font = FontStyle::Bold;
    const float size = FitText(*tr, t.text, t.fontSize * scale, st.font, q.size, _lines);
    // Letters under 3 drawing units are neither drawn nor counted.
    if (size < 3) return;
    st.size = size;
    st.color = t.color;
    if (t.outline.a > 0) {
        // Multiplying the alphas makes the outline fade together with its text.
        st.outline = t.outline.WithAlpha(t.outline.a * t.color.a);
        st.outlineWidth = size * 0.08f;
    }
    float x = q.centre.x;
    st.align = TextAlign::Center;
    if (t.alignment == ui::TextAnchor::Left) {
        x -= q.size.x * 0.5f;
        st.align = TextAlign::Left;
    } else if (t.alignment == ui::TextAnchor::Right) {
        x += q.size.x * 0.5f;
        st.align = TextAlign::Right;
    }
    const float lineH = size * kLineHeight;
    // Centres the block of lines on the rectangle: three lines of height 10 sit at +10, 0 and -10,
    // going down because y points up.
    float y = q.centre.y + (static_cast<float>(_lines.size()) - 1) * lineH * 0.5f;
    for (const UiTextLine& l : _lines) {
        c.Text(l.text, {x, y}, st);
        y -= lineH;
    }
    ++_drawn;
}

}  // namespace platform
