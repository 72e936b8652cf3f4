#pragma once
// Small builders for the screens' templates: rectangles, panels, labels and buttons on the
// 1080-wide canvas. Anchor points are fractions of the parent; positions and sizes are canvas
// units from that point.
#include <string>

#include "platform/Color.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace UILayout {

// Anchor points.
inline constexpr platform::Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f};
inline constexpr platform::Vector2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};

inline constexpr platform::Color kPanel = platform::Color::Hex(0x20243a);
inline constexpr platform::Color kDim = platform::Color(0, 0, 0, 0.6f);
inline constexpr platform::Color kGreen = platform::Color::Hex(0x3cb371);
inline constexpr platform::Color kBlue = platform::Color::Hex(0x3c7dd9);
inline constexpr platform::Color kOrange = platform::Color::Hex(0xf0a030);
inline constexpr platform::Color kGrey = platform::Color::Hex(0x6a6f80);
inline constexpr platform::Color kWhite = platform::Color(1, 1, 1, 1);

// A screen root that fills its parent.
platform::GameObject* Root(const char* name, platform::Transform* parent);
// An empty rectangle (a group).
platform::GameObject* Node(const char* name, platform::Transform* parent, platform::Vector2 anchor,
                           platform::Vector2 pos, platform::Vector2 size);
// A rectangle filling the parent, coloured (raycast target: it blocks what lies under it).
platform::ui::Image* FullPanel(const char* name, platform::Transform* parent, platform::Color color);
platform::ui::Image* Panel(const char* name, platform::Transform* parent, platform::Vector2 anchor,
                           platform::Vector2 pos, platform::Vector2 size, platform::Color color);
platform::ui::Text* Label(const char* name, platform::Transform* parent, const std::string& text,
                          float fontSize, platform::Vector2 anchor, platform::Vector2 pos,
                          platform::Vector2 size);
// A coloured button with a centred label child named "Label".
platform::ui::Button* MakeButton(const char* name, platform::Transform* parent, const std::string& label,
                                 platform::Vector2 anchor, platform::Vector2 pos, platform::Vector2 size,
                                 platform::Color color);
// The layer modal screens draw in: above the heads-up screens whenever either was opened, below
// the offline cover and the ads.
inline constexpr int kModalLayer = 100;

// A modal screen's body under root, on a layer of its own (kModalLayer): a dimmed cover that
// takes every touch (a button, for screens that close on a tap beside the panel) and a centred
// panel with its title.
struct DialogParts {
    platform::ui::Image* panel = nullptr;
    platform::ui::Button* guard = nullptr;
    platform::ui::Text* title = nullptr;
};
DialogParts Dialog(platform::GameObject* root, platform::Vector2 size, const std::string& title);
// Puts a screen on the modal layer.
void MakeModal(platform::GameObject* root);

// The label of a button made above, or null.
platform::ui::Text* ButtonLabel(platform::ui::Button* button);

}  // namespace UILayout
