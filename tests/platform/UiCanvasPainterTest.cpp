// The screen canvases laid out for drawing, without a GPU: where rectangles land after the fit,
// the scales and the turns, how labels wrap or shrink, and what a paint emits in which order.
#include "platform/render/UiCanvasPainter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Transform.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/HeadlessWorld.h"

using namespace platform;
using namespace platform::ui;

namespace {

// One quad of the canvas's vertex list: its centre, its half size and its turn.
struct Quad {
    Vector2 centre, half;
    float degrees = 0;
    float mode = 0;
    uint8_t red = 0;
};

Quad QuadAt(const Canvas2D& c, size_t index) {
    const auto& v = c.vertices();
    Quad q;
    const auto* k = &v[index * 6];
    for (int i = 0; i < 6; ++i) q.centre = q.centre + Vector2{k[i].x, k[i].y} * (1.0f / 6);
    const float ex = k[1].x - k[0].x, ey = k[1].y - k[0].y;
    q.degrees = std::atan2(ey, ex) * 57.29578f;
    q.half = {k[1].u, k[2].v};  // the quad's own frame, padding included
    q.mode = k[0].p[0];
    q.red = k[0].rgba[0];
    return q;
}

class UiCanvasPainterTest : public testing_support::HeadlessWorld {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(text.Load(error)) << error;
    }
    UiCanvasPainterTest() { Input::SetScreenSize(1080, 1920); }

    GameObject* MakeCanvas(int order = 0) {
        GameObject* c = Make("Canvas");
        c->AddComponent<Canvas>()->sortingOrder = order;
        c->AddComponent<RectTransform>()->Stretch();
        return c;
    }
    RectTransform* Box(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
        GameObject* go = Make(name, parent->transform());
        return &go->AddComponent<RectTransform>()->Place(anchor, pos, size);
    }
    static void ExpectNear(Vector2 a, Vector2 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 0.05f) << what;
        EXPECT_NEAR(a.y, b.y, 0.05f) << what;
    }

    static inline TextRenderer text;
};

TEST_F(UiCanvasPainterTest, PlacesAnchorsScalesAndTurnsAboutThePivots) {
    GameObject* canvas = MakeCanvas();
    RectTransform* topRight = Box("TopRight", canvas, {1, 1}, {-100, -50}, {200, 100});
    RectTransform* stretched = Box("Stretched", canvas, {0.5f, 0.5f}, {}, {0, 0});
    stretched->Stretch(40);
    // A pulsing parent grows its child about its own pivot.
    RectTransform* pulse = Box("Pulse", canvas, {0.5f, 0.5f}, {0, 300}, {100, 100});
    pulse->transform()->SetLocalScale({1.5f, 1.5f, 1});
    RectTransform* pulseChild = Box("PulseChild", pulse->gameObject(), {0.5f, 0.5f}, {40, 0}, {20, 20});
    // A needle turning about its foot, and a child of a quarter-turned wheel.
    RectTransform* needle = Box("Needle", canvas, {0.5f, 0.5f}, {0, -300}, {40, 200});
    needle->pivot = {0.5f, 0};
    needle->anchoredPosition = {0, -300};
    needle->transform()->SetLocalRotation(Quaternion::AngleAxis(90, Vector3::forward()));
    RectTransform* wheel = Box("Wheel", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    wheel->transform()->SetLocalRotation(Quaternion::AngleAxis(90, Vector3::forward()));
    RectTransform* segment = Box("Segment", wheel->gameObject(), {0.5f, 0.5f}, {150, 0}, {60, 30});
    segment->transform()->SetLocalRotation(Quaternion::AngleAxis(-30, Vector3::forward()));

    const UiFit same = UiFit::Into({1080, 1920}, 1080, 1920);
    struct Case {
        const char* name;
        const RectTransform* rect;
        UiFit fit;
        Vector2 centre, size;
        float degrees;
    };
    const Case cases[] = {
        {"pinned top right", topRight, same, {980, 1870}, {200, 100}, 0},
        {"stretched with a margin", stretched, same, {540, 960}, {1000, 1840}, 0},
        {"child of a scaled parent", pulseChild, same, {600, 1260}, {30, 30}, 0},
        // The foot stays put; the needle's middle swings to the left of it.
        {"needle about its foot", needle, same, {440, 660}, {40, 200}, 90},
        {"child of a turned wheel", segment, same, {540, 1110}, {60, 30}, 60},
        // The same screen on a half-size picture, and fitted with bars into a square one.
        {"half-size picture", topRight, UiFit::Into({1080, 1920}, 540, 960), {490, 935}, {100, 50}, 0},
        {"bars beside", topRight, UiFit::Into({1080, 1920}, 1920, 1920), {980 + 420, 1870}, {200, 100}, 0},
    };
    for (const Case& c : cases) {
        const UiQuad q = UiCanvasPainter::Place(*c.rect, c.fit);
        ExpectNear(q.centre, c.centre, c.name);
        ExpectNear(q.size, c.size, c.name);
        EXPECT_NEAR(q.degrees, c.degrees, 0.01f) << c.name;
    }
}

TEST_F(UiCanvasPainterTest, LabelsFitOnOneLineWrapAtSpacesOrShrink) {
    std::vector<UiTextLine> lines;
    const float one = text.Measure("TAP TO START", 60, FontStyle::Bold);

    // Fits: one line at the asked size.
    EXPECT_EQ(UiCanvasPainter::FitText(text, "TAP TO START", 60, FontStyle::Bold, {one + 10, 80}, lines), 60);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "TAP TO START");

    // Too narrow but tall enough: wrapped at spaces, same size, every line inside.
    const float narrow = one * 0.6f;
    EXPECT_EQ(UiCanvasPainter::FitText(text, "TAP TO START", 60, FontStyle::Bold, {narrow, 400}, lines), 60);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& l : lines) EXPECT_LE(l.width, narrow + 0.5f) << l.text;
    EXPECT_EQ(lines[0].text, "TAP TO");

    // Too narrow and one line high: smaller until one line fits.
    const float size =
        UiCanvasPainter::FitText(text, "TAP TO START", 60, FontStyle::Bold, {narrow, 70}, lines);
    EXPECT_LT(size, 60);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(lines[0].width, narrow + 0.5f);

    // A line break is kept; a word wider than the box stands alone rather than vanishing.
    UiCanvasPainter::FitText(text, "Reward\nx2", 60, FontStyle::Bold, {900, 400}, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "x2");
    UiCanvasPainter::FitText(text, "Unbelievable", 200, FontStyle::Bold, {50, 20}, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Unbelievable");
}

TEST_F(UiCanvasPainterTest, PaintsCanvasesInSortingOrderAndSkipsWhatIsHidden) {
    GameObject* top = MakeCanvas(5);
    GameObject* bottom = MakeCanvas(-1);
    RectTransform* a = Box("TopImage", top, {0.5f, 0.5f}, {}, {100, 100});
    auto* topImage = a->gameObject()->AddComponent<Image>();
    topImage->color = Color::Hex(0x200000);
    RectTransform* gauge = Box("Gauge", bottom, {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto* g = gauge->gameObject()->AddComponent<Image>();
    g->color = Color::Hex(0x100000);
    g->fillAmount = 0.25f;
    RectTransform* hidden = Box("Hidden", bottom, {0.5f, 0.5f}, {}, {100, 100});
    hidden->gameObject()->AddComponent<Image>();
    hidden->gameObject()->SetActive(false);
    RectTransform* clear = Box("Clear", bottom, {0.5f, 0.5f}, {}, {100, 100});
    clear->gameObject()->AddComponent<Image>()->color = Color{1, 1, 1, 0};
    RectTransform* label = Box("Label", top, {0.5f, 0.5f}, {}, {600, 100});
    auto* t = label->gameObject()->AddComponent<Text>();
    t->text = "HI";
    t->fontSize = 50;

    Canvas2D canvas;
    canvas.AttachText(&text);
    UiCanvasPainter painter;
    canvas.Begin(1080, 1920);
    painter.Paint(canvas);
    EXPECT_EQ(painter.graphicsDrawn(), 3);

    // The bottom canvas's gauge first, a quarter of it from the left edge.
    const Quad q0 = QuadAt(canvas, 0);
    EXPECT_EQ(q0.red, 0x10);
    ExpectNear(q0.centre, {540 - 150, 960}, "gauge");
    EXPECT_NEAR(q0.half.x, 50 + 2, 0.01f);
    const Quad q1 = QuadAt(canvas, 1);
    EXPECT_EQ(q1.red, 0x20);
    // Then the label's two glyphs.
    EXPECT_EQ(canvas.vertexCount(), 6u * 4);
    EXPECT_EQ(QuadAt(canvas, 2).mode, 1);

    // Painting again gives the same frame: nothing of the last one is kept.
    const size_t before = canvas.vertexCount();
    canvas.Begin(1080, 1920);
    painter.Paint(canvas);
    EXPECT_EQ(canvas.vertexCount(), before);
}

// A sprite name the game set draws through its function, whatever the case; any other name is
// the plain rectangle.
TEST_F(UiCanvasPainterTest, SetSpritesDrawThroughTheGamesFunctionOthersAsTheRectangle) {
    GameObject* root = MakeCanvas(0);
    for (const char* sprite : {"Dot", "unknown"}) {
        RectTransform* r = Box(sprite, root, {0.5f, 0.5f}, {}, {100, 100});
        r->gameObject()->AddComponent<Image>()->sprite = sprite;
    }
    static int dots = 0;
    dots = 0;
    UiCanvasPainter painter;
    painter.SetSprite("dot", [](Canvas2D&, const UiQuad& at, Color, float) {
        ++dots;
        EXPECT_NEAR(at.size.x, 100, 0.01f);
    });
    Canvas2D canvas;
    canvas.Begin(1080, 1920);
    painter.Paint(canvas);
    EXPECT_EQ(dots, 1);
    EXPECT_EQ(painter.graphicsDrawn(), 2);
    EXPECT_EQ(canvas.vertexCount(), 6u);  // only the unknown one's rectangle: one quad
}

}  // namespace
