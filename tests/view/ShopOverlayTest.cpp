// What the overlay painters put over the shop, painted headless into a canvas (no GPU): the
// balloons stay inside the picture and off the screens' elements, the stick never shows over a
// modal screen, and the toast keeps clear of the title's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameController.h"
#include "framework/SystemMessage.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/UiCanvasPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "run/GameSession.h"
#include "screens/UIManager.h"
#include "view/ShopHud.h"
#include "view/ShopLook.h"
#include "view/SystemMessageLook.h"

namespace {

using platform::ui::Rect;

constexpr float kFrame = 1.0f / 60;
constexpr int kW = 1080, kH = 1920;

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x 100 and one starting there are clear of each other.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The rectangles of the visible elements of one open screen.
std::vector<Rect> ElementsOf(UIList key, bool buttonsOnly) {
    std::vector<Rect> out;
    UIManager* ui = UIManager::Inst();
    platform::GameObject* root = ui ? ui->GetInstance(key) : nullptr;
    // A screen that is not up adds nothing, so callers may ask for closed screens.
    if (!root) return out;
    std::vector<platform::ui::Graphic*> graphics;
    root->GetComponentsInChildren(graphics);
    for (const platform::ui::Graphic* g : graphics) {
        // Almost transparent graphics are left out. With buttonsOnly the Button must sit on the
        // same object as the graphic, so a label on a child object without one is not returned.
        if (g->color.a <= 0.002f) continue;
        if (buttonsOnly && !g->gameObject()->GetComponent<platform::ui::Button>()) continue;
        out.push_back(g->rectTransform()->GetCanvasRect());
    }
    return out;
}

class ShopOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(fonts.Load(error)) << error;
        canvas.AttachText(&fonts);
    }
    // Launches the game up to its title, played by the bot or left to the test's finger.
    void Launch(bool autoplay) {
        std::string error;
        run::SessionOptions opt;
        opt.Autoplay = autoplay;
        opt.ScreenWidth = kW;
        opt.ScreenHeight = kH;
        session = std::make_unique<GameSession>(opt);
        // A failed ASSERT leaves only this helper, so tests wrap Launch in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(session->Start(error)) << error;
        // Waits at most 1200 ticks, 20 seconds of game time, and stops early once the title is up.
        for (int i = 0; i < 20 * 60 && !TitleUp(); ++i) session->Tick(kFrame);
        ASSERT_TRUE(TitleUp());
        look = std::make_unique<view::ShopLook>(session->Layout());
    }
    void TearDown() override {
        // The look was built from the session's layout, so it is dropped before the session.
        look.reset();
        session.reset();
    }
    static bool TitleUp() {
        // Play counts too, so a game already past its title also ends the wait. A null controller
        // reads as not up yet.
        GameController* gc = GameController::Inst();
        return gc && (gc->Current() == GameState::Title || gc->Current() == GameState::Play);
    }

    // Begins a frame seen through the game's camera.
    platform::RenderFrame& Frame() {
        const platform::CameraRig* rig = GameController::Inst()->Brain();
        const float aspect = static_cast<float>(kW) / kH;
        canvas.Begin(kW, kH);
        frame.Begin(rig->Projection(aspect) * rig->View(), kW, kH);
        return frame;
    }

    // Members are built in this order and destroyed in reverse: the canvas is given a pointer to
    // fonts and the frame is built on the canvas, so the order must stay.
    platform::TextRenderer fonts;
    platform::Canvas2D canvas;
    platform::RenderFrame frame{canvas};
    std::unique_ptr<GameSession> session;
    std::unique_ptr<view::ShopLook> look;
};

TEST_F(ShopOverlayTest, BalloonsStayInsideThePictureAndOffTheHeadsUpScreens) {
    ASSERT_NO_FATAL_FAILURE(Launch(true));
    int seen = 0;
    for (int second = 0; second < 90; ++second) {
        // One picture is painted for each second of play, 90 in all. The screens' rectangles are
        // gathered again each time because screens may open, close or move.
        for (int i = 0; i < 60; ++i) session->Tick(kFrame);
        look->PaintOverlay(Frame());
        std::vector<Rect> hud = ElementsOf(UIList::Title, false);
        for (UIList key : {UIList::Coin, UIList::Gaming})
            for (const Rect& r : ElementsOf(key, false)) hud.push_back(r);
        for (const Rect& b : look->DrawnBalloons()) {
            ++seen;
            EXPECT_GE(b.x, 0) << "second " << second;
            EXPECT_LE(b.x + b.width, kW) << "second " << second;
            EXPECT_GE(b.y, 0) << "second " << second;
            EXPECT_LE(b.y + b.height, kH) << "second " << second;
            for (const Rect& h : hud) EXPECT_FALSE(Overlap(b, h)) << "second " << second;
        }
    }
    // Without balloons the loops above would check nothing and pass, so more than one per picture
    // on average is required.
    EXPECT_GT(seen, 90) << "the stands', floors' and customers' balloons are drawn";
}

TEST_F(ShopOverlayTest, TheStickShowsWhileSteeringButNeverOverAModalScreen) {
    ASSERT_NO_FATAL_FAILURE(Launch(false));
    view::ShopHud hud;
    hud.Attach(session->Avatar());
    const platform::Vector2 at{540, 700}, to{640, 700};
    platform::Input::QueuePointer(platform::TouchPhase::Began, at);
    session->Tick(kFrame);
    // The finger swings between two points 100 units apart, one queued move per tick, so there is
    // still fresh steering when the stick is painted.
    for (int i = 0; i < 10; ++i) {
        platform::Input::QueuePointer(platform::TouchPhase::Moved, i % 2 ? at : to);
        session->Tick(kFrame);
    }
    hud.PaintFront(Frame());
    EXPECT_TRUE(hud.StickDrawn());
    // The finger stays down and keeps moving, so it is the modal screen and not a release that
    // hides the stick.
    UIManager::Inst()->setUI(UIList::Settings);
    for (int i = 0; i < 3; ++i) {
        platform::Input::QueuePointer(platform::TouchPhase::Moved, i % 2 ? at : to);
        session->Tick(kFrame);
    }
    EXPECT_TRUE(view::ShopHud::ModalShown());
    hud.PaintFront(Frame());
    EXPECT_FALSE(hud.StickDrawn());
    // Lifts the finger, so the static input is not left with a touch held down.
    platform::Input::QueuePointer(platform::TouchPhase::Ended, at);
    session->Tick(kFrame);
}

TEST_F(ShopOverlayTest, TheToastKeepsClearOfTheTitleButtonsInAnUprightOrAWidePicture) {
    ASSERT_NO_FATAL_FAILURE(Launch(false));
    ASSERT_NE(SystemMessage::Inst(), nullptr);
    SystemMessage::Start(
        "The browser could not be opened. Please visit the address from another device to read it.", 2, 1, 1);
    session->Tick(kFrame);
    // Taken once, in canvas units; each pass below maps them to its own picture size.
    const std::vector<Rect> buttons = ElementsOf(UIList::Title, true);
    ASSERT_GE(buttons.size(), 3u);
    view::SystemMessageLook toast;
    // A wide picture shows the screens fitted into its middle; the toast goes with them.
    for (const platform::Vector2 size : {platform::Vector2{kW, kH}, platform::Vector2{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        canvas.Begin(size.x, size.y);
        frame.Begin(platform::Mat4::Identity(), size.x, size.y);
        toast.PaintOverlay(frame);
        const platform::UiFit fit = platform::UiFit::Current(size.x, size.y);
        const Rect panel = toast.LastPanel();
        // Guards the checks below: a toast of one short line could keep clear of the buttons
        // without proving much.
        ASSERT_GT(panel.height, 100 * fit.scale) << "a message of several lines";
        for (const Rect& b : buttons) {
            const platform::Vector2 lo = fit.Map(b.min()), hi = fit.Map(b.max());
            EXPECT_FALSE(Overlap(panel, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}));
        }
        // The corners of the area that the screens fill. In the wide picture it is narrower than
        // the picture, so staying inside it asks more than staying inside the picture.
        const platform::Vector2 lo = fit.Map({0, 0}), hi = fit.Map(platform::ui::Canvas::CanvasSize());
        EXPECT_GE(panel.x, lo.x);
        EXPECT_LE(panel.x + panel.width, hi.x);
        EXPECT_GE(panel.y, lo.y);
        EXPECT_LE(panel.y + panel.height, hi.y);
    }
}

}  // namespace
