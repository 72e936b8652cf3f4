/*
 * Checks where canvas rectangles land, which of them a point hits, and which buttons a tap clicks.
 * Each test builds a small tree of canvases and boxes, then reads it through GetCanvasRect or
 * RaycastUI, or queues pointer events and steps frames until the buttons have answered. Positions
 * are y up from the bottom left, except in touch script text, which counts y from the top. The
 * screen size and the canvases' input state are shared, so the fixture sets them before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/TouchScript.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/HeadlessWorld.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Builds canvases and boxes in a headless world and probes them by point or by tap. Boxes made
// later under the same parent lie on top of earlier ones, so the order of Box calls is part of
// each test's setup.
class UiCanvasTest : public testing_support::HeadlessWorld {
  protected:
    UiCanvasTest() {
        Input::SetScreenSize(1080, 1920);
        // The canvases' input state is static and outlives any one canvas, so a press left by
        // another test could otherwise pair with a lift in this one.
        Canvas::ResetInput();
    }
    ~UiCanvasTest() override { Canvas::ResetInput(); }

    GameObject* MakeCanvas(int order = 0) {
        GameObject* c = Make("Canvas");
        c->AddComponent<Canvas>()->sortingOrder = order;
        c->AddComponent<RectTransform>();
        return c;
    }
    // With the default pivot, pos is the offset of the box's centre from the anchor point, so
    // {0.5, 0.5} with {0, 200} centres it at (540, 1160) on a 1080 x 1920 canvas.
    Image* Box(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
        GameObject* go = Make(name, parent->transform());
        go->AddComponent<RectTransform>()->Place(anchor, pos, size);
        return go->AddComponent<Image>();
    }
    // Gives the names of everything hit at a screen point, top-most first. A reference whose
    // object is gone becomes "<gone>", so a stale hit fails the comparison instead of crashing the
    // test.
    std::vector<std::string> HitNames(Vector2 screen) {
        std::vector<Ref<GameObject>> hits;
        RaycastUI({screen.x, screen.y, 0}, hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h ? h->name : "<gone>");
        return names;
    }
    // Press and lift get a frame each, so the button sees the press before the lift arrives.
    // Different points make a slide off the target.
    void Tap(Vector2 down, Vector2 up) {
        Input::QueuePointer(TouchPhase::Began, down);
        StepFrames(1);
        Input::QueuePointer(TouchPhase::Ended, up);
        StepFrames(1);
    }
};

TEST_F(UiCanvasTest, AnchorsPlaceRectanglesOnScreensOfAnyAspect) {
    struct Case {
        int screenW, screenH;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;
    } cases[] = {
        // Pinned to the top-right corner, pivot at its own corner.
        {1080, 1920, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {860, 1790, 200, 100}},
        // Stretched with a 50-unit margin.
        {1080, 1920, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-100, -100}, {50, 50, 980, 1820}},
        // A taller phone: the canvas stays 1080 wide and grows in height, so the top moves up.
        {540, 1170, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {400, 100}, {340, 2240 - 50, 400, 100}},
        // Bottom half, inset horizontally.
        {1080, 1920, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {}, {-80, 0}, {40, 0, 1000, 960}},
    };
    for (const Case& c : cases) {
        // The size is set before the canvas is made and read. For 540 x 1170 the scale is 1080 /
        // 540 = 2, which makes the canvas 2340 high: the box's centre is at 2340 - 100 = 2240 and
        // its left edge at 540 - 200 = 340.
        Input::SetScreenSize(c.screenW, c.screenH);
        GameObject* canvas = MakeCanvas();
        GameObject* go = Make("r", canvas->transform());
        auto* r = go->AddComponent<RectTransform>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.pos;
        // sizeDelta is added to the span between the anchors, so a stretched axis takes a negative
        // value as an inset: 1080 - 100 = 980 wide, with 50 left on either side.
        r->sizeDelta = c.size;
        const Rect got = r->GetCanvasRect();
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH);
        EXPECT_NEAR(got.x, c.expected.x, 0.5f);
        EXPECT_NEAR(got.y, c.expected.y, 0.5f);
        EXPECT_NEAR(got.width, c.expected.width, 0.5f);
        EXPECT_NEAR(got.height, c.expected.height, 0.5f);
    }
}

TEST_F(UiCanvasTest, NestedRectanglesFollowTheParentAndItsScale) {
    GameObject* canvas = MakeCanvas();
    Image* panel = Box("panel", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    Image* child = Box("child", panel->gameObject(), {1, 1}, {-50, -50}, {100, 100});
    Rect r = child->rectTransform()->GetCanvasRect();
    // Its centre sits 50 in from the panel's top-right corner.
    EXPECT_NEAR(r.x, 540 + 200 - 50 - 50, 0.01f);
    // The panel's top is 960 + 200 = 1160; the child's centre is 50 below it and its lower edge
    // another 50 below that, at 1060.
    EXPECT_NEAR(r.y, 960 + 200 - 50 - 50, 0.01f);
    // Doubling the panel about its centre doubles the child's offsets and size too.
    panel->transform()->SetLocalScale({2, 2, 1});
    // The panel now reaches 400 from its centre, so its right edge is at 940. The child's offset
    // of 50 became 100 and its half width 100, which puts its left edge at 740.
    r = child->rectTransform()->GetCanvasRect();
    EXPECT_NEAR(r.width, 200, 0.01f);
    EXPECT_NEAR(r.x, 540 + 400 - 100 - 100, 0.01f);
}

TEST_F(UiCanvasTest, HitTestListsTargetsTopMostFirstAndSkipsHiddenOnes) {
    GameObject* back = MakeCanvas(0);
    GameObject* front = MakeCanvas(5);
    Box("under", back, {0.5f, 0.5f}, {}, {600, 600});
    Image* over = Box("over", back, {0.5f, 0.5f}, {}, {200, 200});
    Box("front", front, {0.5f, 0.5f}, {100, 0}, {200, 200});
    Image* label = Box("label", back, {0.5f, 0.5f}, {}, {50, 50});
    // It lies on top of the back canvas at the first point, so it would be listed there if the
    // flag were ignored.
    label->raycastTarget = false;

    // "front" spans x from 540 to 740, so this point is right on its left edge and still counts.
    // It comes first because its canvas has the higher sortingOrder, whatever lies in the back
    // canvas.
    EXPECT_EQ(HitNames({540, 960}), (std::vector<std::string>{"front", "over", "under"}));
    // "over" ends at x 640 and "front" at 740, while "under" reaches 840.
    EXPECT_EQ(HitNames({800, 960}), (std::vector<std::string>{"under"}));
    EXPECT_TRUE(HitNames({20, 20}).empty());
    // One is hidden by itself and the other through its canvas's object; both ways must take the
    // boxes out of the hit list.
    over->gameObject()->SetActive(false);
    front->SetActive(false);
    EXPECT_EQ(HitNames({540, 960}), (std::vector<std::string>{"under"}));
}

// The hit test places rectangles on its way down the tree; its edges must be GetCanvasRect's to
// the last bit, through scales, plain objects between rectangles, and a canvas nested inside.
TEST_F(UiCanvasTest, HitTestEdgesAreTheCanvasRectsExactly) {
    GameObject* canvas = MakeCanvas();
    canvas->transform()->SetLocalScale({0.5f, 0.5f, 1});  // a canvas's own scale moves nothing
    GameObject* holder = Make("holder", canvas->transform());
    holder->transform()->SetLocalScale({3, 3, 1});  // nor does a plain object's
    GameObject* panelObject = Make("panel", holder->transform());
    // Uneven sizes, pivots and scales leave rounding in every step, so a hit test that did the
    // same sums in another order could miss the exact edges below. Round numbers would hide that.
    panelObject->AddComponent<RectTransform>()->Stretch(37.3f);
    panelObject->AddComponent<Image>();
    panelObject->transform()->SetLocalScale({1.5f, 0.75f, 1});
    GameObject* childObject = Make("child", panelObject->transform());
    RectTransform* child = childObject->AddComponent<RectTransform>();
    child->anchorMin = {0.2f, 0.1f};
    child->anchorMax = {0.7f, 0.4f};
    child->pivot = {0.3f, 0.8f};
    child->anchoredPosition = {13.3f, -7.1f};
    child->sizeDelta = {17, 9};
    childObject->AddComponent<Image>();
    childObject->transform()->SetLocalScale({1.1f, 1.3f, 1});
    Image* grandchild = Box("grandchild", childObject, {0.9f, 0.15f}, {-3.7f, 5.3f}, {41.1f, 23.9f});
    GameObject* nested = Make("nested", panelObject->transform());
    // The nested canvas sits inside the scaled panel, so the box in it shows whether both paths
    // treat a canvas in mid-tree alike.
    nested->AddComponent<Canvas>()->sortingOrder = 1;
    nested->AddComponent<RectTransform>();
    Image* inNested = Box("inNested", nested, {0.25f, 0.75f}, {11.1f, -9.9f}, {77.7f, 55.5f});

    for (GameObject* go : {panelObject, childObject, grandchild->gameObject(), inNested->gameObject()}) {
        const std::string name = go->name;
        SCOPED_TRACE(name);
        const Rect r = go->GetComponent<RectTransform>()->GetCanvasRect();
        const Vector2 lo = r.min(), hi = r.max(), mid = r.center();
        // The rectangles overlap, so a point can hit several at once; only the presence of this
        // one's name matters, not its place in the list.
        auto hits = [&](Vector2 p) {
            const auto names = HitNames(p);
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        // Both corners belong to the rectangle: the edges are inclusive.
        EXPECT_TRUE(hits(lo));
        EXPECT_TRUE(hits(hi));
        // nextafter gives the closest float outside the edge, so an error of a single rounding
        // step would show. The other coordinate stays in the middle so that only the tested edge
        // decides.
        EXPECT_FALSE(hits({std::nextafter(lo.x, -1e9f), mid.y}));
        EXPECT_FALSE(hits({mid.x, std::nextafter(hi.y, 1e9f)}));
    }
}

// The hit test keeps what it found between calls; whatever a change does to the picture, the
// very next hit test must see it, within the frame and before the change's object is torn down.
TEST_F(UiCanvasTest, HitTestSeesEveryChangeAtOnce) {
    struct Shop {
        GameObject *back, *front;
        Image *under, *panel, *button, *top;
        Text* label;       // a text label: drawn, never hit
        GameObject* bare;  // a rectangle without a graphic
    };
    // The changes are plain function pointers, so they can't capture anything and reach the scene
    // only through Shop. The list is what the hit test must give at the probed point right after
    // the change.
    struct Case {
        const char* what;
        void (*change)(Shop&);
        std::vector<std::string> after;
    } cases[] = {
        {"button moved off the point", [](Shop& s) { s.button->rectTransform()->anchoredPosition = {-300, 0}; },
         {"top", "panel", "under"}},
        // Rectangles keep their place between hit tests while what they are placed from holds:
        // each plain field, and the container's own change, must still move them.
        {"button's pivot moved", [](Shop& s) { s.button->rectTransform()->pivot = {1, 1}; },
         {"top", "panel", "under"}},
        {"button shrunk", [](Shop& s) { s.button->rectTransform()->sizeDelta = {20, 20}; },
         {"top", "panel", "under"}},
        {"panel's anchors moved, its button with it",
         [](Shop& s) { s.panel->rectTransform()->anchorMin = s.panel->rectTransform()->anchorMax = {0.1f, 0.5f}; },
         {"top", "under"}},
        {"panel scaled down with its button",
         [](Shop& s) { s.panel->transform()->SetLocalScale({0.5f, 0.5f, 1}); }, {"top", "panel", "under"}},
        {"button hidden", [](Shop& s) { s.button->gameObject()->SetActive(false); }, {"top", "panel", "under"}},
        {"panel hidden", [](Shop& s) { s.panel->gameObject()->SetActive(false); }, {"top", "under"}},
        {"button's image disabled", [](Shop& s) { s.button->SetEnabled(false); }, {"top", "panel", "under"}},
        {"button no longer a target", [](Shop& s) { s.button->raycastTarget = false; }, {"top", "panel", "under"}},
        {"label becomes a target", [](Shop& s) { s.label->raycastTarget = true; },
         {"top", "label", "button", "panel", "under"}},
        {"bare rectangle given an image", [](Shop& s) { s.bare->AddComponent<Image>(); },
         {"top", "bare", "button", "panel", "under"}},
        {"new image inside the bare rectangle",
         [](Shop& s) {
             // The bare parent has no graphic and stays out of the list, yet its child must be
             // found through it. Stretched over the parent, the child spans x 390 to 690, which
             // covers the point.
             GameObject* go = GameObject::Create("new", s.bare->transform());
             go->AddComponent<RectTransform>()->Stretch();
             go->AddComponent<Image>();
         },
         {"top", "new", "button", "panel", "under"}},
        {"under raised over its siblings", [](Shop& s) { s.under->transform()->SetAsLastSibling(); },
         {"top", "under", "button", "panel"}},
        {"under moved to the front canvas",
         [](Shop& s) { s.under->transform()->SetParent(s.front->transform(), false); },
         {"under", "top", "button", "panel"}},
        {"button destroyed", [](Shop& s) { platform::Destroy(s.button->gameObject()); }, {"top", "panel", "under"}},
        {"button's image destroyed", [](Shop& s) { platform::Destroy(s.button); }, {"top", "panel", "under"}},
        {"front canvas sorted below", [](Shop& s) { s.front->GetComponent<Canvas>()->sortingOrder = -1; },
         {"button", "panel", "under", "top"}},
        {"front canvas disabled", [](Shop& s) { s.front->GetComponent<Canvas>()->SetEnabled(false); },
         {"button", "panel", "under"}},
        {"front canvas hidden", [](Shop& s) { s.front->SetActive(false); }, {"button", "panel", "under"}},
        {"panel made a canvas of its own below",
         [](Shop& s) { s.panel->gameObject()->AddComponent<Canvas>()->sortingOrder = -1; },
         {"top", "under", "button", "panel"}},
        {"a taller screen moves what is pinned to the middle",
         [](Shop&) { Input::SetScreenSize(1080, 2400); }, {"panel", "under"}},
    };
    // The point lies 80 to the right of the middle, so small changes uncover it. The button spans
    // x 440 to 640 and contains it; shrunk to 20 it spans 530 to 550, and with its pivot at the
    // top-right corner 340 to 540, and both miss.
    const Vector2 at{620, 960};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One case changes the screen size, so it is set back here to keep the cases independent
        // of their order.
        Input::SetScreenSize(1080, 1920);
        Shop s{};
        s.back = MakeCanvas(0);
        s.front = MakeCanvas(5);
        s.under = Box("under", s.back, {0.5f, 0.5f}, {}, {800, 800});
        s.panel = Box("panel", s.back, {0.5f, 0.5f}, {}, {600, 600});
        s.button = Box("button", s.panel->gameObject(), {0.5f, 0.5f}, {}, {200, 200});
        GameObject* labelObject = Make("label", s.button->transform());
        labelObject->AddComponent<RectTransform>()->Stretch();
        s.label = labelObject->AddComponent<Text>();
        s.bare = Make("bare", s.panel->transform());
        s.bare->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {}, {300, 300});
        s.top = Box("top", s.front, {0.5f, 0.5f}, {80, 0}, {20, 20});
        // This first hit test also fills whatever is kept between calls. Without it the second
        // would start fresh and could not show a stale result.
        ASSERT_EQ(HitNames(at), (std::vector<std::string>{"top", "button", "panel", "under"}));
        c.change(s);
        // No frame is stepped between the change and this call, so even a destroyed button must be
        // gone from the list before its teardown.
        EXPECT_EQ(HitNames(at), c.after);
        // The roots take their children with them, including a box moved to the other canvas. The
        // frame after lets the destruction finish, so that nothing from this case is hit in the
        // next one.
        for (GameObject* root : {s.back, s.front}) platform::Destroy(root);
        StepFrames(1);
    }
}

TEST_F(UiCanvasTest, HitTestWorksInScreenPixelsOfASmallerScreen) {
    // Half the width of the 1080-unit canvas, so one screen pixel is two canvas units.
    Input::SetScreenSize(540, 960);
    GameObject* canvas = MakeCanvas();
    Box("corner", canvas, {0, 0}, {100, 100}, {200, 200});
    // The box covers canvas (0..200, 0..200).
    EXPECT_EQ(HitNames({60, 60}), (std::vector<std::string>{"corner"}));  // canvas (120, 120)
    EXPECT_TRUE(HitNames({110, 110}).empty());                            // canvas (220, 220)
}

TEST_F(UiCanvasTest, ButtonClicksOnlyForAPressAndReleaseOnItself) {
    GameObject* canvas = MakeCanvas();
    Image* a = Box("a", canvas, {0.5f, 0.5f}, {0, 200}, {300, 150});
    Image* b = Box("b", canvas, {0.5f, 0.5f}, {0, -200}, {300, 150});
    int clicksA = 0, clicksB = 0;
    a->gameObject()->AddComponent<Button>()->onClick.Add([&] { ++clicksA; });
    b->gameObject()->AddComponent<Button>()->onClick.Add([&] { ++clicksB; });

    Tap({540, 1160}, {540, 1160});
    EXPECT_EQ(clicksA, 1);
    Tap({540, 1160}, {540, 760});  // slid off onto b
    // The lift lands on b but the press was on a, so neither button has both halves of a click.
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    // A panel laid over b takes the tap.
    Box("cover", canvas, {0.5f, 0.5f}, {0, -200}, {400, 400});
    // The cover has no Button, but an Image is a target by default, and as the later sibling it
    // lies over b. It spans y 560 to 960 and leaves a, from 1085 up, free.
    Tap({540, 760}, {540, 760});
    EXPECT_EQ(clicksB, 0);
}

TEST_F(UiCanvasTest, TapsShorterThanAFrameClickTheButtonsTheyLandOnInTheirOrder) {
    GameObject* canvas = MakeCanvas();
    Image* a = Box("a", canvas, {0.5f, 0.5f}, {0, 200}, {300, 150});
    Image* b = Box("b", canvas, {0.5f, 0.5f}, {0, -200}, {300, 150});
    std::string clicks;
    a->gameObject()->AddComponent<Button>()->onClick.Add([&] { clicks += "a"; });
    b->gameObject()->AddComponent<Button>()->onClick.Add([&] { clicks += "b"; });
    // Lines sharing a time land in one frame, as a quick click between two polls of a window
    // does. a sits at screen y 760 from the top, b at 1160.
    TouchScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("0.1 start 540 760\n0.1 end 540 760\n"               // one tap
                             "0.5 start 540 760\n0.5 end 540 760\n"               // two taps
                             "0.5 start 540 1160\n0.5 end 540 1160\n"             // in one frame
                             "0.9 start 540 1160\n1.0 end 540 1160\n1.0 start 540 760\n"  // lift, press
                             "1.2 end 540 760\n",
                             error))
        << error;
    // Feeds the script with the time the coming frame will have, so an event is queued before the
    // frame in which it is due. The small tolerance keeps rounding in the summed frame times from
    // adding an extra step at the end.
    auto playTo = [&](double t) {
        while (Time::unscaledTimeAsDouble() < t - 1e-9) {
            script.Feed(Time::unscaledTimeAsDouble() + kFrame);
            StepFrames(1);
        }
    };
    playTo(0.2);
    EXPECT_EQ(clicks, "a");
    // Four events share the time 0.5. They must be spread over the following frames in their
    // order, or one of the taps would be lost; by 0.6 both have clicked.
    playTo(0.6);
    EXPECT_EQ(clicks, "aab");
    // The press on a at 1.0 is still held here, so a must not have clicked for it yet. Its click
    // comes only with the lift at 1.2.
    playTo(1.1);
    EXPECT_EQ(clicks, "aabb") << "the lift clicks b before the new press lands on a";
    playTo(1.3);
    EXPECT_EQ(clicks, "aabba");

    // The window queues a click's press and release as they come, however short the click.
    clicks.clear();
    // Both clicks are queued with no frame in between, b's point first and then a's.
    for (Vector2 at : {Vector2{540, 1160}, Vector2{540, 760}}) {
        Input::QueuePointer(TouchPhase::Began, at);
        Input::QueuePointer(TouchPhase::Ended, at);
    }
    // Four queued events, with a frame for each, since a press and a lift are not merged.
    StepFrames(4);
    EXPECT_EQ(clicks, "ab");
}

// The bottom canvas of the moment reads the taps for all of them: one tap, one click, however
// the canvases are shown and sorted in between.
TEST_F(UiCanvasTest, EachTapIsReadOnceWhicheverCanvasIsAtTheBottom) {
    GameObject* a = MakeCanvas(0);
    GameObject* b = MakeCanvas(5);
    int clicks = 0;
    // The button is on b throughout. Canvas a has no graphics, so it can't cover the button even
    // when it is sorted above.
    Box("button", b, {0.5f, 0.5f}, {}, {300, 150})->gameObject()->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    Canvas* canvasA = a->GetComponent<Canvas>();
    Canvas* canvasB = b->GetComponent<Canvas>();
    // The changes add up: each starts from the state the one before left. The bottom canvas is
    // first a, then b while a is hidden, and still b once a returns at order 10 above b's 5. Later
    // the two tie at 10, a is disabled, and a new canvas at -3 goes below both.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"as made", [] {}},
        {"a hidden", [&] { a->SetActive(false); }},
        {"a shown above b", [&] {
             a->SetActive(true);
             canvasA->sortingOrder = 10;
         }},
        {"a tied with b, made first", [&] { canvasB->sortingOrder = 10; }},
        {"a disabled", [&] { canvasA->SetEnabled(false); }},
        {"a third canvas below both", [&] { MakeCanvas(-3); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        const int before = clicks;
        Tap({540, 960}, {540, 960});
        // Exactly one more: no click means that no canvas read the tap, two that it was read
        // twice.
        EXPECT_EQ(clicks, before + 1);
    }
}

TEST_F(UiCanvasTest, ButtonRemovedBetweenPressAndReleaseDoesNothing) {
    GameObject* canvas = MakeCanvas();
    Image* a = Box("a", canvas, {0.5f, 0.5f}, {}, {300, 150});
    int clicks = 0;
    a->gameObject()->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    Input::QueuePointer(TouchPhase::Began, {540, 960});
    StepFrames(1);
    // The press was taken in the frame before, so the button is destroyed in the middle of a
    // click. The lift then lands where it was and must not reach its handler.
    platform::Destroy(a->gameObject());
    Input::QueuePointer(TouchPhase::Ended, {540, 960});
    StepFrames(2);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
