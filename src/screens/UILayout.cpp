/*
 * Builds the rectangles, panels, labels and buttons that the screen templates are put together
 * from. Root stretches over its parent and Node is placed at an anchor; the other builders start
 * from one of these and add graphics. They return plain pointers, so a template can go on
 * adjusting what it was given.
 */
#include "screens/UILayout.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using platform::GameObject;
using platform::Transform;
using platform::Vector2;
using namespace platform::ui;

namespace UILayout {

GameObject* Root(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

GameObject* Node(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Place(anchor, pos, size);
    return go;
}

Image* FullPanel(const char* name, Transform* parent, platform::Color color) {
    GameObject* go = Root(name, parent);
    Image* img = go->AddComponent<Image>();
    img->color = color;
    // Square corners let a cover reach right into the corners of its parent.
    img->cornerRadius = 0;
    return img;
}

Image* Panel(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
             platform::Color color) {
    GameObject* go = Node(name, parent, anchor, pos, size);
    Image* img = go->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* Label(const char* name, Transform* parent, const std::string& text, float fontSize, Vector2 anchor,
            Vector2 pos, Vector2 size) {
    GameObject* go = Node(name, parent, anchor, pos, size);
    Text* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->outline = platform::Color(0, 0, 0, 0.8f);
    return t;
}

Button* MakeButton(const char* name, Transform* parent, const std::string& label, Vector2 anchor, Vector2 pos,
                   Vector2 size, platform::Color color) {
    Image* img = Panel(name, parent, anchor, pos, size, color);
    img->cornerRadius = 36;
    Button* b = img->gameObject()->AddComponent<Button>();
    // ButtonLabel finds the text by this child name, so the two must change together.
    GameObject* text = Root("Label", img->transform());
    Text* t = text->AddComponent<Text>();
    t->text = label;
    // The text size follows the button's height: a button 140 high gets 58.8.
    t->fontSize = size.y * 0.42f;
    t->outline = platform::Color(0, 0, 0, 0.6f);
    return b;
}

Text* ButtonLabel(Button* button) {
    if (!button) return nullptr;
    Transform* label = button->transform()->Find("Label");
    return label ? label->gameObject()->GetComponent<Text>() : nullptr;
}

void MakeModal(GameObject* root) {
    // A root that already has a canvas keeps it with its sorting order, so a second call changes
    // nothing.
    if (!root->GetComponent<Canvas>()) root->AddComponent<Canvas>()->sortingOrder = kModalLayer;
}

DialogParts Dialog(GameObject* root, Vector2 size, const std::string& title) {
    MakeModal(root);
    DialogParts d;
    // The cover goes in before the panel, so that the panel and its buttons lie over it.
    d.guard = FullPanel("TapGuard", root->transform(), kDim)->gameObject()->AddComponent<Button>();
    d.panel = Panel("Panel", root->transform(), kCentre, {}, size, kPanel);
    d.panel->cornerRadius = 48;
    // The box leaves 40 units free on each side and spans 50 to 180 units below the panel's top
    // edge.
    d.title = Label("Title", d.panel->transform(), title, 90, kTop, {0, -115}, {size.x - 80, 130});
    return d;
}

}  // namespace UILayout
