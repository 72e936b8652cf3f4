// The shapes' triangles, without a GPU.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/Math.h"

namespace {

using platform::Mesh;
using platform::MeshVertex;
using platform::Shape;
using platform::Vector3;

Vector3 Pos(const MeshVertex& v) { return {v.px, v.py, v.pz}; }

// Corners that meet are the same point up to rounding: the builders compute them apart.
std::tuple<long, long, long> Key(Vector3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(MeshTest, EveryTriangleFacesOutwardAndClosedShapesHaveNoHoles) {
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

}  // namespace
