// Every screen the registry can open, laid out at the reference size (1080 × 1920) over the
// heads-up screens it opens on: no two buttons of a screen overlap, every label fits its
// rectangle at its own letter size, and nothing of another screen is drawn over a screen's
// content.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "content/ScreenTemplates.h"
#include "persistence/ParameterContainer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/UiCanvasPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "screens/ScreenWorld.h"
#include "screens/UIList.h"

namespace {

using platform::GameObject;
using platform::ui::Rect;

// gap: how far apart they must at least be to count as apart.
bool Overlap(const Rect& a, const Rect& b, float gap = -0.5f) {
    return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap &&
           b.y < a.y + a.height + gap;
}
// Buttons closer than this are one target under a finger.
constexpr float kButtonGap = 12;
bool Inside(const Rect& in, const Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.width <= out.x + out.width + 0.5f &&
           in.y + in.height <= out.y + out.height + 0.5f;
}
Rect RectOf(const platform::Component* c) {
    return c->gameObject()->GetComponent<platform::ui::RectTransform>()->GetCanvasRect();
}
std::string Path(const GameObject* o) {
    std::string p = o->name;
    for (const platform::Transform* t = o->transform()->parent(); t; t = t->parent())
        p = t->gameObject()->name + "/" + p;
    return p;
}
bool Under(const GameObject* o, const GameObject* root) {
    for (const platform::Transform* t = o->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// The heads-up screens of the play, which the other screens open over.
bool IsHud(UIList key) { return key == UIList::Coin || key == UIList::Title || key == UIList::Gaming; }

class ScreenLayoutTest : public ScreenWorld {
  protected:
    ScreenLayoutTest() {
        std::string error;
        fontsLoaded = fonts.Load(error);
        ParameterContainer::Inst = &params;
        params.SkinData.resize(8);
        for (size_t i = 0; i < params.SkinData.size(); ++i) params.SkinData[i].Name = "Night Owl";
    }
    ~ScreenLayoutTest() override {
        engine.DestroyAll();
        ParameterContainer::Inst = nullptr;
    }

    // Every active button of the screen rooted at root.
    static std::vector<platform::ui::Button*> Buttons(GameObject* root) {
        std::vector<platform::ui::Button*> out;
        root->GetComponentsInChildren(out);
        return out;
    }

    void CheckButtons(UIList key, GameObject* root, std::ostream& faults) {
        const auto buttons = Buttons(root);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t k = i + 1; k < buttons.size(); ++k) {
                const Rect a = RectOf(buttons[i]), b = RectOf(buttons[k]);
                // A cover that closes on a tap beside the panel holds the panel's buttons.
                if (!Overlap(a, b, kButtonGap) || Inside(a, b) || Inside(b, a)) continue;
                faults << ToString(key) << ": buttons overlap or touch: " << Path(buttons[i]->gameObject())
                       << " and " << Path(buttons[k]->gameObject()) << "\n";
            }
    }

    void CheckTexts(UIList key, GameObject* root, std::ostream& faults) {
        std::vector<platform::ui::Text*> texts;
        root->GetComponentsInChildren(texts);
        std::vector<platform::UiTextLine> lines;
        for (platform::ui::Text* t : texts) {
            if (t->text.empty() || t->color.a <= 0.002f) continue;
            const Rect r = RectOf(t);
            const float scale = t->rectTransform()->CanvasScale().y;
            const float size = t->fontSize * scale;
            // The painter's own fitting: the label fits when it keeps its letter size.
            const float fitted = platform::UiCanvasPainter::FitText(
                fonts, t->text, size, platform::FontStyle::Bold, {r.width, r.height}, lines);
            const float height = static_cast<float>(lines.size()) * fitted *
                                 (lines.size() > 1 ? platform::UiCanvasPainter::kLineHeight : 1.0f);
            if (fitted < size - 0.01f || height > r.height + 0.5f)
                faults << ToString(key) << ": \"" << t->text << "\" does not fit " << Path(t->gameObject())
                       << " (" << r.width << " x " << r.height << " at letter size " << size << ")\n";
        }
    }

    // No picture of the screen is drawn over one of its labels (a needle over a band's name).
    void CheckCoveredTexts(UIList key, GameObject* root, std::ostream& faults) {
        std::vector<platform::ui::Graphic*> drawn;
        for (platform::ui::Canvas* c : platform::ui::Canvas::ActiveCanvases()) c->CollectGraphics(drawn);
        for (size_t i = 0; i < drawn.size(); ++i) {
            auto* t = dynamic_cast<platform::ui::Text*>(drawn[i]);
            if (!t || t->text.empty() || t->color.a <= 0.002f || !Under(t->gameObject(), root)) continue;
            // The letters' own box: the measured width at the letter size, centred as drawn.
            const Rect r = RectOf(t);
            const float size = t->fontSize * t->rectTransform()->CanvasScale().y;
            const float w = std::min(r.width, fonts.Measure(t->text, size, platform::FontStyle::Bold));
            const float x = t->alignment == platform::ui::TextAnchor::Left    ? r.x
                            : t->alignment == platform::ui::TextAnchor::Right ? r.x + r.width - w
                                                                              : r.center().x - w / 2;
            const Rect letters{x, r.center().y - size * 0.4f, w, size * 0.8f};
            for (size_t k = i + 1; k < drawn.size(); ++k) {
                auto* img = dynamic_cast<platform::ui::Image*>(drawn[k]);
                if (!img || img->color.a <= 0.002f || !Under(img->gameObject(), root)) continue;
                if (Overlap(letters, RectOf(img)))
                    faults << ToString(key) << ": " << Path(img->gameObject()) << " covers \"" << t->text
                           << "\"\n";
            }
        }
    }

    // What another screen draws after this one's first graphic must stay off its content.
    void CheckLayer(UIList key, GameObject* root, std::ostream& faults) {
        std::vector<platform::ui::Canvas*> canvases;
        platform::ui::Canvas::ActiveCanvases(canvases);
        std::vector<platform::ui::Graphic*> drawn;
        for (platform::ui::Canvas* c : canvases) c->CollectGraphics(drawn);
        std::vector<Rect> content;
        bool started = false;
        for (platform::ui::Graphic* g : drawn) {
            if (g->color.a <= 0.002f) continue;
            if (Under(g->gameObject(), root)) {
                started = true;
                content.push_back(RectOf(g));
                continue;
            }
            if (!started) continue;
            for (const Rect& c : content)
                if (Overlap(RectOf(g), c)) {
                    faults << ToString(key) << ": " << Path(g->gameObject()) << " is drawn over the screen\n";
                    break;
                }
        }
    }

    platform::TextRenderer fonts;
    bool fontsLoaded = false;
    ParameterContainer params;
};

TEST_F(ScreenLayoutTest, EveryScreenKeyLaysOutWithoutOverlapsAndWithFittingTexts) {
    ASSERT_TRUE(fontsLoaded) << "the fonts found at build time";
    std::ostringstream faults;
    int opened = 0;
    for (const auto& [key, make] : ScreenTemplates::Map()) {
        SCOPED_TRACE(ToString(key));
        // The play's heads-up screens are up, as when a screen opens from the title; the skin
        // view replaces the title.
        // Opened before or after them, a screen is drawn in its own layer.
        for (const bool hudFirst : {true, false}) {
            auto hud = [&] {
                ui->setUI(UIList::Coin);
                if (key != UIList::Shop) ui->setUI(UIList::Title);
                ui->setUI(UIList::Gaming);
            };
            if (hudFirst) hud();
            GameObject* root = ui->setUI(key);
            ASSERT_NE(root, nullptr);
            if (!hudFirst) hud();
            ++opened;
            StepFrames(2);
            if (hudFirst) {
                CheckButtons(key, root, faults);
                CheckTexts(key, root, faults);
                CheckCoveredTexts(key, root, faults);
            }
            if (!IsHud(key)) CheckLayer(key, root, faults);
            ui->RemoveAllwindow();
            StepFrames(1);
        }
    }
    EXPECT_GE(opened, 2 * 15);
    EXPECT_EQ(faults.str(), "");
}

}  // namespace
