// The frame's shapes placed in world space on the CPU: where vertices land, which way faces
// point and wind, how hulls grow, and which runs need both sides drawn.
#include "platform/render/world_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_data.h"

using namespace vr;

namespace {

MeshBatch Batch(MeshShape shape, std::vector<Mat4> models, float extraW = 0) {
    MeshBatch b{MeshKeyFor(shape, 12), {}};
    for (const Mat4& m : models)
        b.instances.push_back({m, Vec4(0.5f, 0.2f, 0.1f, 1), Vec4(0, 0, 0, extraW), Vec4(2, -1, -1, -1)});
    return b;
}

Mat4 Placed(Vec3 at, Vec3 size) {
    return glm::scale(glm::translate(Mat4(1), at), size);
}

TEST(WorldGeometryTest, VerticesLandInsideTheShapeWithOutwardUnitNormals) {
    WorldGeometry g;
    const Vec3 at{3, 1, -2}, size{2, 0.5f, 4};
    g.Build({Batch(MeshShape::Box, {Placed(at, size)})}, false);
    ASSERT_EQ(g.vertices().size(), 24u);
    ASSERT_EQ(g.indices().size(), 36u);
    for (const WorldVertex& v : g.vertices()) {
        Vec3 local = (v.position - at) / size;
        for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(local[i]), 0.5f + 1e-5f);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
        EXPECT_GT(glm::dot(v.normal, v.position - at), 0.0f);
        EXPECT_EQ(v.lights, Vec4(2, -1, -1, -1));  // the instance's lights travel with each vertex
    }
}

TEST(WorldGeometryTest, MirroredShapesStillWindTheirFacesOutward) {
    // A negative scale turns a mesh inside out; culling would then hide the wrong side.
    for (Vec3 size : {Vec3(1, 1, 1), Vec3(-1, 1, 1), Vec3(1, -2, 1), Vec3(-1, -1, -1)}) {
        WorldGeometry g;
        g.Build({Batch(MeshShape::Box, {Placed({0, 0, 0}, size)})}, false);
        const auto& v = g.vertices();
        const auto& ix = g.indices();
        for (size_t i = 0; i + 2 < ix.size(); i += 3) {
            Vec3 a = v[ix[i]].position, b = v[ix[i + 1]].position, c = v[ix[i + 2]].position;
            Vec3 facing = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(facing, v[ix[i]].normal), 0.0f)
                << "size " << size.x << "," << size.y << "," << size.z;
            EXPECT_GT(glm::dot(facing, (a + b + c) / 3.0f), 0.0f);
        }
    }
}

TEST(WorldGeometryTest, HullsGrowByTheirWidthAndFlatPlanesHaveNone) {
    WorldGeometry g;
    const float width = 0.1f;
    g.Build({Batch(MeshShape::Box, {Placed({0, 0, 0}, {1, 1, 1})}, width),
             Batch(MeshShape::Plane, {Placed({0, 0, 0}, {1, 1, 1})}, width)},
            true);
    ASSERT_EQ(g.vertices().size(), 24u);  // the plane added nothing
    for (const WorldVertex& v : g.vertices()) {
        // Each corner moves out along the face it belongs to by at least the width.
        EXPECT_GE(glm::dot(v.position, v.normal), 0.5f + width - 1e-5f);
    }
}

TEST(WorldGeometryTest, WithAnEyeOnlyTheFacesTurnedTowardItAreKept) {
    // A unit box seen from straight in front shows one face; its hull shows the other five.
    const Vec3 eye{0, 0, -10};
    Mat4 one = Placed({0, 0, 0}, {1, 1, 1});
    WorldGeometry shapes, hulls, planes;
    shapes.Build({Batch(MeshShape::Box, {one})}, false, &eye);
    ASSERT_EQ(shapes.indices().size(), 6u);
    for (uint32_t i : shapes.indices()) EXPECT_EQ(shapes.vertices()[i].normal, Vec3(0, 0, -1));
    hulls.Build({Batch(MeshShape::Box, {one}, 0.05f)}, true, &eye);
    EXPECT_EQ(hulls.indices().size(), 30u);
    // Planes are seen from both sides, so neither side is dropped.
    const Vec3 below{0, -5, 0};
    planes.Build({Batch(MeshShape::Plane, {one})}, false, &below);
    EXPECT_EQ(planes.indices().size(), 6u);
}

TEST(WorldGeometryTest, FacesTurnedAwayLeaveNoVerticesBehind) {
    // Two boxes, so the second one's indices must still find its own corners once the first's
    // unused ones are gone.
    const Vec3 eye{0, 0, -10};
    const MeshBatch boxes = Batch(MeshShape::Box, {Placed({-2, 0, 0}, Vec3(1)), Placed({2, 0, 0}, Vec3(1))});
    for (bool outlines : {false, true}) {
        SCOPED_TRACE(outlines ? "hulls" : "shapes");
        WorldGeometry all, seen;
        all.Build({boxes}, outlines);
        seen.Build({boxes}, outlines, &eye);
        ASSERT_FALSE(seen.indices().empty());
        EXPECT_LT(seen.vertices().size(), all.vertices().size());
        std::vector<bool> used(seen.vertices().size(), false);
        for (uint32_t i : seen.indices()) {
            ASSERT_LT(i, seen.vertices().size());
            used[i] = true;
        }
        EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; })) << "no unused vertices";
        // Each box keeps its own faces: as many corners left of the middle as right of it.
        size_t left = 0;
        for (uint32_t i : seen.indices()) left += seen.vertices()[i].position.x < 0 ? 1 : 0;
        EXPECT_EQ(2 * left, seen.indices().size());
    }
}

TEST(WorldGeometryTest, RunsSplitOnlyWhereSidednessChanges) {
    WorldGeometry g;
    Mat4 one = Placed({0, 0, 0}, {1, 1, 1});
    g.Build({Batch(MeshShape::Box, {one, one}), Batch(MeshShape::Sphere, {one}),
             Batch(MeshShape::Plane, {one}), Batch(MeshShape::Box, {one})},
            false);
    ASSERT_EQ(g.ranges().size(), 3u);
    EXPECT_FALSE(g.ranges()[0].twoSided);
    EXPECT_TRUE(g.ranges()[1].twoSided);
    EXPECT_FALSE(g.ranges()[2].twoSided);
    EXPECT_EQ(g.ranges()[1].count, 6u);  // one quad
    size_t covered = 0;
    for (const DrawRange& r : g.ranges()) {
        EXPECT_EQ(r.firstIndex, covered);
        covered += r.count;
    }
    EXPECT_EQ(covered, g.indices().size());
    // A second build replaces the first.
    g.Build({Batch(MeshShape::Box, {one})}, false);
    EXPECT_EQ(g.indices().size(), 36u);
    EXPECT_EQ(g.ranges().size(), 1u);
}

}  // namespace

TEST(WorldGeometryTest, AWindowKeepsTheTrianglesThatReachItAndOnlyTheirVertices) {
    // Looking down -Z from 10 m back; one box left of centre, one right, one reaching past the eye.
    const Mat4 viewProj = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                          glm::lookAt(Vec3(0, 0, 10), Vec3(0), Vec3(0, 1, 0));
    const MeshBatch boxes = Batch(MeshShape::Box, {Placed({-3, 0, 0}, Vec3(1)), Placed({3, 0, 0}, Vec3(1)),
                                                   Placed({0, 0, 10}, Vec3(0.2f, 0.2f, 4))});
    WorldGeometry all, part;
    all.Build({boxes}, false);
    ScreenWindow right{viewProj, 0.1f, -1, 1, 1};
    part.Append({boxes}, false, nullptr, &right);
    ASSERT_FALSE(part.indices().empty());
    EXPECT_LT(part.indices().size(), all.indices().size());
    std::vector<bool> used(part.vertices().size(), false);
    size_t reachingPastTheEye = 0;
    for (size_t i = 0; i < part.indices().size(); ++i) {
        ASSERT_LT(part.indices()[i], part.vertices().size());
        used[part.indices()[i]] = true;
        const Vec3 p = part.vertices()[part.indices()[i]].position;
        EXPECT_GT(p.x, -2.0f) << "nothing of the box on the left";
        if (p.z > 9) ++reachingPastTheEye;
    }
    EXPECT_GT(reachingPastTheEye, 0u) << "a triangle past the eye cannot be judged on screen: kept";
    EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; })) << "no unused vertices";
    // The kept triangles are the same triangles as in the whole build.
    for (size_t i = 0; i < part.indices().size(); i += 3) {
        const Vec3 a = part.vertices()[part.indices()[i]].position;
        bool found = false;
        for (size_t k = 0; k < all.indices().size() && !found; k += 3)
            found = all.vertices()[all.indices()[k]].position == a &&
                    all.vertices()[all.indices()[k + 1]].position ==
                        part.vertices()[part.indices()[i + 1]].position &&
                    all.vertices()[all.indices()[k + 2]].position ==
                        part.vertices()[part.indices()[i + 2]].position;
        EXPECT_TRUE(found) << "triangle " << i / 3;
    }
}
