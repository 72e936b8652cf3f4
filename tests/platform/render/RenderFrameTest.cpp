// Which list of the frame a shape lands in, without a GPU.
#include "platform/render/RenderFrame.h"

#include <gtest/gtest.h>

#include "platform/render/Canvas2D.h"
#include "platform/render/Mesh.h"

namespace {

using platform::Mat4;
using platform::Mesh;
using platform::Quaternion;
using platform::Shape;

class RenderFrameTest : public testing::Test {
  protected:
    void SetUp() override {
        // Looking down -z from z = 10 at a 20-unit-wide field, drawn 540 pixels wide.
        frame.Begin(Mat4::Ortho(-10, 10, -17.78f, 17.78f, 0.1f, 100) *
                        Mat4::View({0, 0, -10}, Quaternion::identity()),
                    1080, 1920, 0.5f);
    }
    platform::Canvas2D canvas;
    platform::RenderFrame frame{canvas};
};

TEST_F(RenderFrameTest, SmallRoundShapesTakeCoarserMeshesBySizeOnTheScreen) {
    // 27 pixels a world unit.
    const struct {
        float size;
        int detail;
    } cases[] = {{0.2f, 2}, {0.45f, 2}, {0.6f, 1}, {1.4f, 1}, {1.6f, 0}, {8, 0}};
    for (const auto& c : cases) {
        frame.Add(Shape::Sphere, Mat4::TRS({1, 2, 0}, Quaternion::identity(), {c.size * 0.5f, c.size, 0.3f}),
                  platform::Color{1, 1, 1, 1});
        EXPECT_NEAR(frame.ScreenSize(Mat4::Scale({c.size * 0.5f, c.size, 0.3f})), c.size * 27, 0.2f);
    }
    for (int d = 0; d < 3; ++d) {
        int want = 0;
        for (const auto& c : cases) want += c.detail == d;
        EXPECT_EQ(frame.Opaque(Shape::Sphere, d).size(), static_cast<size_t>(want)) << "detail " << d;
    }
    // Shapes without coarser meshes stay at the finest, whatever their size.
    frame.Add(Shape::Box, Mat4::Scale({0.1f, 0.1f, 0.1f}), platform::Color{1, 1, 1, 1});
    EXPECT_EQ(frame.Opaque(Shape::Box, 0).size(), 1u);
}

TEST_F(RenderFrameTest, MirroredAndSeeThroughShapesGoToTheirOwnLists) {
    const platform::Color solid{1, 0, 0, 1};
    frame.Add(Shape::Capsule, Mat4::Scale({-1, 1, 1}), solid);
    frame.Add(Shape::Quad, Mat4::Scale({-1, 1, 1}), solid);  // flat: drawn from both sides anyway
    frame.Add(Shape::Box, Mat4::Identity(), solid.WithAlpha(0.5f));
    frame.Add(Shape::Disc, Mat4::Identity(), solid, 1, 0.6f);
    EXPECT_EQ(frame.Mirrored(Shape::Capsule).size(), 1u);
    for (int d = 0; d < Mesh::DetailLevels(Shape::Capsule); ++d)
        EXPECT_TRUE(frame.Opaque(Shape::Capsule, d).empty());
    EXPECT_EQ(frame.Opaque(Shape::Quad).size(), 1u);
    EXPECT_EQ(frame.Transparent(Shape::Box).size(), 1u);
    EXPECT_EQ(frame.Transparent(Shape::Disc).size(), 1u);
    EXPECT_EQ(frame.InstanceCount(), 4);
}

}  // namespace
