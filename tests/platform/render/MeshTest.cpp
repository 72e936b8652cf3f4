// The shapes' triangles and which list of the frame a shape lands in, without a GPU.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/Canvas2D.h"
#include "platform/render/RenderFrame.h"

namespace {

using platform::Mat4;
using platform::Mesh;
using platform::MeshVertex;
using platform::Quaternion;
using platform::Shape;
using platform::Vector3;

Vector3 Pos(const MeshVertex& v) { return {v.px, v.py, v.pz}; }

// Corners that meet are the same point up to rounding: the builders compute them apart.
std::tuple<long, long, long> Key(Vector3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(Mesh, EveryTriangleFacesOutwardAndClosedShapesHaveNoHoles) {
    for (int s = 0; s < platform::kShapeCount; ++s) {
        const Shape shape = static_cast<Shape>(s);
        size_t finer = 0;
        for (int d = 0; d < Mesh::DetailLevels(shape); ++d) {
            SCOPED_TRACE(testing::Message() << "shape " << s << " detail " << d);
            std::vector<MeshVertex> tris;
            Mesh::Build(shape, tris, d);
            ASSERT_FALSE(tris.empty());
            ASSERT_EQ(tris.size() % 3, 0u);
            // Culling keeps the faces wound counter-clockwise about their outward normals.
            std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
            for (size_t i = 0; i < tris.size(); i += 3) {
                const Vector3 a = Pos(tris[i]), b = Pos(tris[i + 1]), c = Pos(tris[i + 2]);
                const Vector3 g = Vector3::Cross(b - a, c - a);
                ASSERT_GT(g.magnitude(), 1e-6f) << "triangle " << i / 3 << " has no area";
                for (int k = 0; k < 3; ++k) {
                    const MeshVertex& v = tris[i + k];
                    EXPECT_GT(Vector3::Dot(g, {v.nx, v.ny, v.nz}), 0)
                        << "triangle " << i / 3 << " faces inward";
                }
                edges[{Key(a), Key(b)}]++;
                edges[{Key(b), Key(c)}]++;
                edges[{Key(c), Key(a)}]++;
            }
            // Closed: every edge is walked once each way, by the faces on its two sides.
            if (Mesh::Closed(shape))
                for (const auto& [edge, n] : edges) {
                    EXPECT_EQ(n, 1);
                    auto back = edges.find({edge.second, edge.first});
                    ASSERT_NE(back, edges.end()) << "an edge with one face";
                    EXPECT_EQ(back->second, 1);
                }
            if (d > 0) {
                EXPECT_LT(tris.size(), finer);
            }
            finer = tris.size();
        }
    }
}

class FrameLists : public testing::Test {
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

TEST_F(FrameLists, SmallRoundShapesTakeCoarserMeshesBySizeOnTheScreen) {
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

TEST_F(FrameLists, MirroredAndSeeThroughShapesGoToTheirOwnLists) {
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
