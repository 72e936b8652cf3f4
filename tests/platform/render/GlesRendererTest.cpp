// Draws under a private Xvfb display with the software GL driver and reads the picture back.
#include "platform/render/GlesRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/MeshRenderer.h"
#include "platform/TempDir.h"
#include "platform/TextLabel.h"
#include "platform/VirtualCamera.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ScenePainter.h"
#include "platform/render/Window.h"
#include "support/HeadlessWorld.h"
#include "support/OffscreenGl.h"

namespace {

using platform::Color;
using platform::Shape;
using platform::Vector3;

class GlesRendererTest : public testing_support::HeadlessWorld {
  protected:
    static void SetUpTestSuite() { testing_support::OffscreenGl::StartDisplay(); }
    static void TearDownTestSuite() { testing_support::OffscreenGl::StopDisplay(); }

    void SetUp() override {
        if (!testing_support::OffscreenGl::HasXvfb()) GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        ASSERT_TRUE(gl.Open(kW, kH, error)) << error;
        engine.SetRenderer(&renderer);
    }
    void TearDown() override { engine.SetRenderer(nullptr); }

    platform::MeshRenderer* Shape(const char* name, platform::Shape s, Vector3 at, Vector3 size, Color c) {
        platform::GameObject* o = Make(name);
        o->transform()->SetPosition(at);
        auto* m = o->AddComponent<platform::MeshRenderer>();
        m->Shape = s;
        m->Size = size;
        m->Color = c;
        return m;
    }
    void LookFrom(Vector3 at, Vector3 target, float orthoSize) {
        platform::GameObject* t = Make("target");
        t->transform()->SetPosition(target);
        platform::GameObject* o = Make("camera");
        o->transform()->SetPosition(at);
        auto* cam = o->AddComponent<platform::VirtualCamera>();
        cam->LookAt = t->transform();
        cam->Damping = 0;
        cam->Lens.OrthographicSize = orthoSize;
    }
    // RGBA of the picture at (x, y), y from the top.
    const uint8_t* Pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * w + x) * 4]; }
    void Read() { ASSERT_TRUE(renderer.ReadPixels(pixels, w, h)); }

    static constexpr int kW = 270, kH = 480;
    testing_support::OffscreenGl gl;
    platform::GlesRenderer& renderer = gl.renderer;
    platform::RenderTarget& target = gl.target;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(GlesRendererTest, DrawsLitShapesAndCameraFacingTextWhereTheCameraLooks) {
    Shape("ground", Shape::Quad, {0, 0, 0}, {30, 1, 30}, Color::Hex(0x808080));
    Shape("box", Shape::Box, {0, 0.5f, 0}, {1.5f, 1, 1.5f}, Color::Hex(0xe03030));
    Shape("ball", Shape::Sphere, {-2.5f, 0.5f, 0}, {1, 1, 1}, Color::Hex(0x3050e0));
    platform::GameObject* labelObj = Make("label");
    labelObj->transform()->SetPosition({0, 3, 0});
    auto* label = labelObj->AddComponent<platform::TextLabel>();
    label->Text = "MAX";
    label->Height = 0.9f;
    LookFrom({0, 10, -10}, {0, 0.5f, 0}, 4);
    StepFrames(2);
    Read();
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);

    // Not blank, not one colour.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 50u);
    // The box at the middle, lit red; the ball to the left (screen left is world -x).
    const uint8_t* mid = Pixel(kW / 2, kH / 2);
    EXPECT_GT(mid[0], mid[1] + 60);
    EXPECT_GT(mid[0], mid[2] + 60);
    bool blueLeft = false;
    for (int x = 0; x < kW / 2 && !blueLeft; ++x) {
        const uint8_t* p = Pixel(x, kH / 2);
        blueLeft = p[2] > p[0] + 60;
    }
    EXPECT_TRUE(blueLeft);
    // White letters with their dark outline above the box.
    int white = 0, dark = 0;
    for (int y = 0; y < kH / 2; ++y)
        for (int x = kW / 3; x < 2 * kW / 3; ++x) {
            const uint8_t* p = Pixel(x, y);
            white += p[0] > 235 && p[1] > 235 && p[2] > 235;
            dark += p[0] < 50 && p[1] < 50 && p[2] < 60;
        }
    EXPECT_GT(white, 40);
    EXPECT_GT(dark, 20);
}

TEST_F(GlesRendererTest, ManyShapesCostOneDrawCallPerShapeKind) {
    for (int i = 0; i < 200; ++i)
        Shape("box", Shape::Box, {(i % 20) * 0.6f - 6, 0.2f, (i / 20) * 0.6f - 3}, {0.4f, 0.4f, 0.4f},
              Color::Hex(0x40a040));
    for (int i = 0; i < 50; ++i)
        Shape("egg", Shape::Sphere, {i * 0.2f - 5, 1, 0}, {0.2f, 0.3f, 0.2f}, Color::Hex(0xeeeeee));
    platform::MeshRenderer* glow = Shape("glow", Shape::Disc, {0, 0.01f, 0}, {3, 1, 3}, Color{1, 1, 0, 0.4f});
    glow->Unlit = true;
    LookFrom({0, 10, -10}, {0, 0, 0}, 6);
    StepFrames(1);
    // Boxes, spheres, the see-through disc; no text, so no canvas call.
    EXPECT_EQ(renderer.stats().drawCalls, 3);
    EXPECT_EQ(renderer.stats().instances, 251);
}

TEST_F(GlesRendererTest, ClosedShapesShowTheirSunlitOutsidesWhetherMirroredOrSmall) {
    // Seen from above and in front, a white shape's near side is lit bright by the sun; a wrong
    // winding would cull it and show the far side's inside, in shadow. Small ones take the
    // coarser meshes, mirrored ones wind the other way round.
    const struct {
        platform::Shape shape;
        Vector3 size;
    } cases[] = {
        {Shape::Box, {2, 2, 2}},      {Shape::Sphere, {3, 3, 3}},  {Shape::Sphere, {0.2f, 0.2f, 0.2f}},
        {Shape::Sphere, {-3, 3, 3}},  {Shape::Capsule, {2, 3, 2}}, {Shape::Capsule, {0.3f, 0.5f, 0.3f}},
        {Shape::Cylinder, {3, 2, 3}}, {Shape::Cone, {3, 3, 3}},    {Shape::Cylinder, {3, -2, 3}}};
    LookFrom({0, 10, -10}, {0, 0, 0}, 4);
    platform::MeshRenderer* m = Shape("shape", Shape::Box, {0, 0, 0}, {1, 1, 1}, Color::Hex(0xffffff));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << " size " << c.size.x);
        m->Shape = c.shape;
        m->Size = c.size;
        StepFrames(1);
        Read();
        const uint8_t* mid = Pixel(kW / 2, kH / 2);
        EXPECT_GT(mid[0], 200);
        EXPECT_GT(mid[2], 200);
    }
}

// A screen over the shop: a cover over the whole canvas (opaque or not) and a dot on it.
struct Cover final : platform::ScenePainter {
    float alpha = 1;
    void PaintOverlay(platform::RenderFrame& f) override {
        platform::Canvas2D& c = f.canvas();
        c.Circle({100, 100}, 40, Color::Hex(0xff0000));  // under the cover
        c.Rect(0, 0, c.width(), c.height(), Color::Hex(0x102030).WithAlpha(alpha));
        c.Circle({c.width() / 2, c.height() / 2}, 80, Color::Hex(0xffffff));
    }
};

TEST_F(GlesRendererTest, AnOpaqueFullScreenCoverHidesTheSceneWhichIsThenNotDrawn) {
    Shape("ground", Shape::Quad, {0, 0, 0}, {30, 1, 30}, Color::Hex(0x808080));
    Shape("box", Shape::Box, {0, 0.5f, 0}, {1.5f, 1, 1.5f}, Color::Hex(0xe03030));
    LookFrom({0, 10, -10}, {0, 0.5f, 0}, 4);
    Cover cover;
    renderer.AddPainter(&cover);
    StepFrames(1);
    Read();
    // The cover and the dot over it, two calls: no shapes, no dot under it.
    EXPECT_EQ(renderer.stats().drawCalls, 2);
    EXPECT_EQ(Pixel(5, 5)[2], 0x30);
    EXPECT_EQ(Pixel(kW / 2, kH / 2)[0], 255);
    EXPECT_EQ(Pixel(kW / 2, kH / 2)[1], 255);
    // A see-through one lets the scene show: the shapes and what lies under it are drawn.
    cover.alpha = 0.9f;
    StepFrames(1);
    Read();
    EXPECT_EQ(renderer.stats().drawCalls, 2 + 3);  // ground and box; dot, cover, dot
    const uint8_t* corner = Pixel(5, kH - 5);
    EXPECT_GT(corner[0], 0x10 + 4);  // the grey ground through the cover
    renderer.RemovePainter(&cover);
}

TEST_F(GlesRendererTest, InactiveObjectsAreNotDrawn) {
    Shape("ground", Shape::Quad, {0, 0, 0}, {30, 1, 30}, Color::Hex(0x808080));
    platform::MeshRenderer* box = Shape("box", Shape::Box, {0, 0.5f, 0}, {2, 1, 2}, Color::Hex(0xe03030));
    LookFrom({0, 10, -10}, {0, 0.5f, 0}, 4);
    box->gameObject()->SetActive(false);
    StepFrames(1);
    Read();
    const uint8_t* mid = Pixel(kW / 2, kH / 2);
    EXPECT_LT(std::abs(mid[0] - mid[2]), 20);  // grey floor, no red box
    box->gameObject()->SetActive(true);
    StepFrames(1);
    Read();
    EXPECT_GT(Pixel(kW / 2, kH / 2)[0], Pixel(kW / 2, kH / 2)[2] + 60);
}

TEST_F(GlesRendererTest, TheScreenshotIsAPngOfThePicture) {
    Shape("ground", Shape::Quad, {0, 0, 0}, {30, 1, 30}, Color::Hex(0x808080));
    LookFrom({0, 10, -10}, {0, 0, 0}, 4);
    StepFrames(1);
    Read();
    TempDir dir;
    const std::string path = dir.File("shot.png");
    std::string error;
    ASSERT_TRUE(platform::PngWriter::Write(path, w, h, pixels, error)) << error;
    std::ifstream f(path, std::ios::binary);
    unsigned char head[24] = {};
    f.read(reinterpret_cast<char*>(head), sizeof head);
    ASSERT_TRUE(f.good());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
    EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), kW);
    EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), kH);
    EXPECT_FALSE(platform::PngWriter::Write(dir.File("no/such/dir/x.png"), w, h, pixels, error));
}

}  // namespace
