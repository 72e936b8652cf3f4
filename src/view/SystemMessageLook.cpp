/*
 * Draws the current system message in one pass per frame. The text is broken into lines first,
 * because the panel's size comes from the widest line and the line count; both are then scaled
 * from screen-canvas units to the picture. The panel goes down before the text so that the text
 * lies on top.
 */
#include "view/SystemMessageLook.h"

#include <algorithm>

#include "framework/SystemMessage.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/Canvas.h"

namespace view {

void SystemMessageLook::PaintOverlay(platform::RenderFrame& frame) {
    // Cleared ahead of the early returns, so LastPanel() never reports a toast from an earlier
    // frame.
    _panel = {};
    SystemMessage* msg = SystemMessage::Inst();
    if (!msg || !msg->IsShown() || msg->Label().text.empty()) return;
    platform::Canvas2D& c = frame.canvas();
    const platform::TextRenderer* tr = c.text();
    if (!tr || !tr->IsLoaded()) return;
    const float textAlpha = std::clamp(msg->Label().alpha, 0.0f, 1.0f);
    const float bgAlpha = std::clamp(msg->Background().alpha, 0.0f, 1.0f);
    if (textAlpha <= 0 && bgAlpha <= 0) return;

    platform::TextStyle st;
    st.font = platform::FontStyle::Bold;
    const float size =
        platform::UiCanvasPainter::FitText(*tr, msg->Label().text, 58, st.font, {880, 260}, _lines);
    float widest = 0;
    for (const auto& l : _lines) widest = std::max(widest, l.width);
    const float lineH = size * platform::UiCanvasPainter::kLineHeight;
    // Laid out in screen-canvas units, then fitted into the picture as the screens are.
    const platform::Vector2 ui = platform::ui::Canvas::CanvasSize();
    const platform::UiFit fit = platform::UiFit::Current(c.width(), c.height());
    // Padding is 60 units left and right, 35 above and below: two lines of height 70 give a panel
    // 210 high.
    const platform::Vector2 panel{widest + 120, static_cast<float>(_lines.size()) * lineH + 70};
    const platform::Vector2 at = fit.Map({ui.x / 2, ui.y * kHeight});
    _panel = {at.x - panel.x * fit.scale / 2, at.y - panel.y * fit.scale / 2, panel.x * fit.scale,
              panel.y * fit.scale};
    if (bgAlpha > 0)
        c.RoundRect(at, panel * fit.scale, 44 * fit.scale, platform::Color::Hex(0x111827, 0.88f * bgAlpha));
    const float k = fit.scale;
    st.size = size * k;
    st.color = platform::Color{1, 1, 1, textAlpha};
    // y grows upwards and the block is centred on the panel: three lines start one line height
    // above the centre and end one below, while a single line sits on it.
    float y = at.y + (static_cast<float>(_lines.size()) - 1) * lineH * k * 0.5f;
    for (const auto& l : _lines) {
        c.Text(l.text, {at.x, y}, st);
        y -= lineH * k;
    }
}

}  // namespace view
