#include "platform/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

using namespace vr;

namespace {

struct ShapeCase {
    MeshShape shape;
    float halfHeight;  // how far up and down the shape reaches in its unit box
    bool closed;
    bool roundTube = false;  // the torus's faceted tube stops a little short of its height
};

const ShapeCase kShapes[] = {
    {MeshShape::Box, 0.5f, true},          {MeshShape::RoundedBox, 0.5f, true},
    {MeshShape::Sphere, 0.5f, true},       {MeshShape::Capsule, 0.5f, true},
    {MeshShape::Cylinder, 0.5f, true},     {MeshShape::Cone, 0.5f, true},
    {MeshShape::Plane, 0.0f, false},       {MeshShape::Wedge, 0.5f, true},
    {MeshShape::Torus, 0.15f, true, true}, {MeshShape::Hemisphere, 0.5f, true},
};

using Point = std::tuple<long, long, long>;
Point Weld(Vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

Vec3 At(const MeshData& m, size_t i) {
    return m.vertices[m.indices[i]].position;
}

// Sum of signed tetrahedra from the origin: the enclosed volume when faces wind outward.
float SignedVolume(const MeshData& m) {
    float v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        v += glm::dot(At(m, i), glm::cross(At(m, i + 1), At(m, i + 2)));
    return v / 6;
}

class EveryShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(EveryShape, FillsTheUnitBoxWithValidTriangles) {
    const ShapeCase& c = GetParam();
    MeshData m = BuildMesh(MeshKeyFor(c.shape, 12));
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 lo{1e9f}, hi{-1e9f};
    for (uint32_t i : m.indices) {
        ASSERT_LT(i, m.vertices.size());
        lo = glm::min(lo, m.vertices[i].position);
        hi = glm::max(hi, m.vertices[i].position);
    }
    const float eps = 1e-4f;
    for (int a : {0, 2}) {
        EXPECT_NEAR(lo[a], -0.5f, eps) << "axis " << a;
        EXPECT_NEAR(hi[a], 0.5f, eps) << "axis " << a;
    }
    if (c.roundTube) {
        EXPECT_LE(hi.y, c.halfHeight + eps);
        EXPECT_GT(hi.y, 0.8f * c.halfHeight);
        EXPECT_NEAR(lo.y, -hi.y, eps);
    } else {
        EXPECT_NEAR(lo.y, -c.halfHeight, eps);
        EXPECT_NEAR(hi.y, c.halfHeight, eps);
    }
}

TEST_P(EveryShape, FaceNormalsMatchTheWindingAndTheHullGrowsOutward) {
    MeshData m = BuildMesh(MeshKeyFor(GetParam().shape, 12));
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 n = glm::normalize(glm::cross(At(m, i + 1) - At(m, i), At(m, i + 2) - At(m, i)));
        for (size_t k = 0; k < 3; ++k) {
            const MeshVertex& v = m.vertices[m.indices[i + k]];
            ASSERT_GT(glm::dot(n, v.normal), 0.999f) << "triangle " << i / 3;
            // The hull moves every face out by at least its width, except at sharp edges where
            // the stretch is capped; it always moves outward.
            float stretch = glm::length(v.smooth);
            ASSERT_LE(stretch, 3.0f + 1e-4f);
            if (stretch < 3.0f - 1e-3f) {
                ASSERT_GE(glm::dot(v.smooth, v.normal), 1.0f - 1e-4f);
            }
            ASSERT_GT(glm::dot(v.smooth, v.normal), 0.0f);
        }
    }
}

class ClosedShape : public EveryShape {};

TEST_P(ClosedShape, IsWatertightAndWindsOutward) {
    const ShapeCase& c = GetParam();
    MeshData m = BuildMesh(MeshKeyFor(c.shape, 12));
    // Every edge is used once in each direction: no holes, no flipped faces.
    std::map<std::pair<Point, Point>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) ++edges[{Weld(At(m, i + k)), Weld(At(m, i + (k + 1) % 3))}];
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1);
        auto back = edges.find({edge.second, edge.first});
        ASSERT_NE(back, edges.end()) << "open edge";
        ASSERT_EQ(back->second, 1);
    }
    EXPECT_GT(SignedVolume(m), 0.0f);
}

std::string ShapeName(const ::testing::TestParamInfo<ShapeCase>& info) {
    return std::string(EnumNames<MeshShape>::names[static_cast<size_t>(info.param.shape)]);
}
std::vector<ShapeCase> ClosedShapes() {
    std::vector<ShapeCase> out;
    for (const ShapeCase& c : kShapes)
        if (c.closed) out.push_back(c);
    return out;
}
INSTANTIATE_TEST_SUITE_P(Shapes, EveryShape, ::testing::ValuesIn(kShapes), ShapeName);
INSTANTIATE_TEST_SUITE_P(Shapes, ClosedShape, ::testing::ValuesIn(ClosedShapes()), ShapeName);

TEST(MeshBuilderTest, VolumesOfTheStraightShapes) {
    // Twelve sides: the inscribed dodecagon has area 3 r^2 = 0.75.
    struct {
        MeshShape shape;
        float volume;
    } cases[] = {{MeshShape::Box, 1.0f},
                 {MeshShape::Wedge, 0.5f},
                 {MeshShape::Cylinder, 0.75f},
                 {MeshShape::Cone, 0.25f}};
    for (auto& c : cases)
        EXPECT_NEAR(SignedVolume(BuildMesh(MeshKeyFor(c.shape, 12))), c.volume, 1e-4f)
            << EnumNames<MeshShape>::names[static_cast<size_t>(c.shape)];
    // Round shapes sit inside their smooth counterparts but not far inside.
    float sphere = SignedVolume(BuildMesh(MeshKeyFor(MeshShape::Sphere, 12)));
    EXPECT_LT(sphere, 3.14159f / 6);
    EXPECT_GT(sphere, 0.8f * 3.14159f / 6);
    float rounded = SignedVolume(BuildMesh(MeshKeyFor(MeshShape::RoundedBox, 12)));
    EXPECT_LT(rounded, 1.0f);
    EXPECT_GT(rounded, 0.9f);
}

TEST(MeshBuilderTest, SegmentsMatterOnlyForRoundShapesAndAreClamped) {
    EXPECT_EQ(MeshKeyFor(MeshShape::Box, 5), MeshKeyFor(MeshShape::Box, 30));
    EXPECT_EQ(MeshKeyFor(MeshShape::Wedge, 5), MeshKeyFor(MeshShape::Wedge, 30));
    EXPECT_NE(MeshKeyFor(MeshShape::Sphere, 8), MeshKeyFor(MeshShape::Sphere, 12));
    EXPECT_EQ(MeshKeyFor(MeshShape::Cylinder, 0).segments, 3);
    EXPECT_EQ(MeshKeyFor(MeshShape::Cylinder, 1000).segments, 48);
    EXPECT_LT(BuildMesh(MeshKeyFor(MeshShape::Cylinder, 6)).vertices.size(),
              BuildMesh(MeshKeyFor(MeshShape::Cylinder, 12)).vertices.size());
    // Even the fewest sides still make a watertight solid.
    EXPECT_GT(SignedVolume(BuildMesh(MeshKeyFor(MeshShape::Torus, 0))), 0.0f);
}

TEST(MeshBuilderTest, BoxHullMovesEveryFaceOutByExactlyOneUnit) {
    // Corners share one direction, so the grown box stays a closed box one unit bigger each side.
    for (const MeshVertex& v : BuildMesh(MeshKeyFor(MeshShape::Box, 0)).vertices) {
        EXPECT_NEAR(glm::dot(v.smooth, v.normal), 1.0f, 1e-5f);
        EXPECT_EQ(glm::sign(v.smooth), glm::sign(v.position));
    }
}

TEST(MeshBuilderTest, CacheBuildsEachKeyOnce) {
    const MeshData& a = CachedMesh(MeshKeyFor(MeshShape::Capsule, 10));
    const MeshData& b = CachedMesh(MeshKeyFor(MeshShape::Capsule, 10));
    const MeshData& c = CachedMesh(MeshKeyFor(MeshShape::Capsule, 14));
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
}

TEST(MeshBuilderTest, PlaneFacesUpAndCapsuleCapsAreRoundAtTwoToOne) {
    for (const MeshVertex& v : BuildMesh(MeshKeyFor(MeshShape::Plane, 0)).vertices)
        EXPECT_GT(v.normal.y, 0.999f);
    // Stretched to 1 x 2 x 1 every point of a cap lies on a sphere of radius 0.5 round its centre.
    for (const MeshVertex& v : BuildMesh(MeshKeyFor(MeshShape::Capsule, 16)).vertices) {
        Vec3 p = v.position * Vec3(1, 2, 1);
        if (std::abs(p.y) < 0.5f - 1e-4f) continue;
        Vec3 centre{0, p.y > 0 ? 0.5f : -0.5f, 0};
        float d = glm::length(p - centre);
        // Cap centres lie on the axis, so rim and cap-fan points alike are at most the radius away.
        EXPECT_LE(d, 0.5f + 1e-4f);
        if (std::abs(std::abs(p.y) - 0.5f) > 1e-4f) {
            EXPECT_NEAR(d, 0.5f, 1e-4f);
        }
    }
}

}  // namespace
