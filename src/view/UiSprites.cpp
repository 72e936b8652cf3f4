/*
 * Draws the named UI sprites as plain shapes, sized from the quad handed in with each call.
 * SetUiSprites binds every name to one of five stateless draw functions, and some names share one.
 * The coin and banknote keep their own colours and take only the tint's alpha, while the plain
 * shapes use the whole tint.
 */
#include "view/UiSprites.h"

#include <algorithm>

#include "platform/Color.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/UiCanvasPainter.h"

namespace view {
namespace {

using platform::Canvas2D;
using platform::Color;
using platform::UiQuad;
using platform::Vector2;

constexpr Color kGold = Color::Hex(0xfbbf24), kGoldDark = Color::Hex(0xb45309);
constexpr Color kCash = Color::Hex(0x4caf50), kCashBand = Color::Hex(0xc8f2c2);

float Radius(const UiQuad& q) { return std::min(q.size.x, q.size.y) * 0.5f; }

void Coin(Canvas2D& c, const UiQuad& q, Color color, float) {
    const float r = Radius(q), alpha = color.a;
    const Vector2 at = q.centre;
    // Drawn first and shifted by 0.12 of the radius, so the gold disc on top leaves only a thin
    // dark edge showing.
    c.Circle({at.x, at.y - r * 0.12f}, r, kGoldDark.WithAlpha(alpha));
    c.Circle(at, r, kGold.WithAlpha(alpha));
    c.Ring(at, r * 0.78f, r * 0.64f, kGoldDark.WithAlpha(0.55f * alpha));
    platform::TextStyle st;
    st.size = r * 1.05f;
    st.color = kGoldDark.WithAlpha(alpha);
    c.Text("$", at, st);
}

void Banknote(Canvas2D& c, const UiQuad& q, Color color, float) {
    // Caps the height at 0.55 of the width: a 100 by 100 quad gives 100 by 55, while 100 by 40
    // stays as it is.
    const Vector2 note{q.size.x, std::min(q.size.y, q.size.x * 0.55f)};
    c.RoundRect(q.centre, note, note.y * 0.16f, kCash.WithAlpha(color.a), q.degrees);
    c.RoundRect(q.centre, {note.x * 0.28f, note.y}, note.y * 0.06f, kCashBand.WithAlpha(color.a), q.degrees);
}

void Disc(Canvas2D& c, const UiQuad& q, Color color, float) { c.Circle(q.centre, Radius(q), color); }

void Ring(Canvas2D& c, const UiQuad& q, Color color, float) {
    c.Ring(q.centre, Radius(q), Radius(q) * 0.72f, color);
}

void Pointer(Canvas2D& c, const UiQuad& q, Color color, float) {
    c.Triangle(q.centre, q.size, color, q.degrees);
}

}  // namespace

void SetUiSprites(platform::UiCanvasPainter& painter) {
    painter.SetSprite("coin", Coin);
    painter.SetSprite("cash", Banknote);
    painter.SetSprite("banknote", Banknote);
    for (const char* name : {"circle", "dot"}) painter.SetSprite(name, Disc);
    painter.SetSprite("ring", Ring);
    for (const char* name : {"needle", "arrow", "triangle", "pointer"}) painter.SetSprite(name, Pointer);
}

}  // namespace view
