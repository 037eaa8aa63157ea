// What the camera cannot see is left out of the frame, and far round shapes use fewer sides.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_scene.h"

using namespace vr;

namespace {

// A 60-degree camera at the origin looking along +Z; at 16:9 the frustum's sides are 45.7 degrees
// off the axis, so at z = 10 the left edge is at x = -10.26.
class CullingTest : public ::testing::Test {
protected:
    void SetUp() override { camera = world.CreateObject("Camera")->AddComponent<Camera>(); }

    MeshRenderer* Shape(MeshShape shape, Vec3 at, Vec3 size = {1, 1, 1}, int segments = 12) {
        auto* m = world.CreateObject("Shape")->AddComponent<MeshRenderer>();
        m->gameObject()->transform().localPosition = at;
        m->shape = shape;
        m->size = size;
        m->segments = segments;
        return m;
    }
    // Instances drawn with `key`'s mesh, large or not.
    size_t Count(const std::vector<MeshBatch>& batches, MeshKey key) {
        size_t n = 0;
        for (const MeshBatch& b : batches)
            if (b.key.shape == key.shape && b.key.segments == key.segments) n += b.instances.size();
        return n;
    }

    World world;
    Camera* camera = nullptr;
    SceneGatherer gatherer;
};

TEST_F(CullingTest, OnlyShapesWhoseBoundsReachTheFrustumAreGathered) {
    // A unit box is held by a sphere of radius 0.87.
    struct Case {
        const char* where;
        Vec3 at;
        Vec3 size;
        bool drawn;
    } cases[] = {
        {"ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"behind", {0, 0, -10}, {1, 1, 1}, false},
        {"just past the left edge, a corner still in view", {-10.76f, 0, 10}, {1, 1, 1}, true},
        {"well past the left edge", {-12.3f, 0, 10}, {1, 1, 1}, false},
        {"above the top edge", {0, 7.5f, 10}, {1, 1, 1}, false},
        {"beyond the far plane", {0, 0, 305}, {1, 1, 1}, false},
        {"centre behind the eye, reaching past it", {0, 0, -3}, {10, 10, 10}, true},
    };
    for (const Case& c : cases) {
        World fresh;
        auto* cam = fresh.CreateObject("Camera")->AddComponent<Camera>();
        auto* m = fresh.CreateObject("Shape")->AddComponent<MeshRenderer>();
        m->gameObject()->transform().localPosition = c.at;
        m->size = c.size;
        SceneGatherer g;
        const RenderScene& s = g.Gather(fresh, cam);
        EXPECT_EQ(s.InstanceCount(), c.drawn ? 1u : 0u) << c.where;
        EXPECT_EQ(s.culled, c.drawn ? 0u : 1u) << c.where;
        // Without a camera (tools, tests) everything is kept.
        EXPECT_EQ(g.Gather(fresh, nullptr).InstanceCount(), 1u) << c.where;
    }
}

TEST_F(CullingTest, FollowsTheCameraAsItTurnsAndTheAspectItDrawsAt) {
    Shape(MeshShape::Box, {0, 0, -10});
    Shape(MeshShape::Box, {-11, 0, 10});  // inside at 16:9 only
    EXPECT_EQ(gatherer.Gather(world, camera).InstanceCount(), 1u);
    EXPECT_EQ(gatherer.Gather(world, camera, 1.0f).InstanceCount(), 0u);

    camera->gameObject()->transform().localRotation = Euler(0, 180, 0);
    EXPECT_EQ(gatherer.Gather(world, camera).InstanceCount(), 1u);
    EXPECT_EQ(gatherer.Gather(world, camera).batches.at(0).instances.at(0).model[3].z, -10.0f);
}

TEST_F(CullingTest, OutlineHullsAndParticlesBehindTheCameraAreLeftOut) {
    for (float z : {10.0f, -10.0f}) {
        MeshRenderer* m = Shape(MeshShape::Box, {0, 0, z});
        m->gameObject()->AddComponent<Outline>()->outlineWidth = 0.05f;
        auto* p = world.CreateObject("Sparks")->AddComponent<ParticleSystem>();
        p->gameObject()->transform().localPosition = {0, 0, z};
        p->burstCount = 5;
        p->startSize = 0.2f;
        p->startLifetime = 5;
        p->Play();
    }
    const RenderScene& s = gatherer.Gather(world, camera);
    ASSERT_EQ(s.outlines.size(), 1u);
    ASSERT_EQ(s.outlines[0].instances.size(), 1u);
    EXPECT_EQ(s.outlines[0].instances[0].model[3].z, 10.0f);
    EXPECT_EQ(s.additiveParticles.size(), 5u);
    for (const ParticleInstance& q : s.additiveParticles) EXPECT_GT(q.positionSize.z, 0.0f);
    EXPECT_EQ(s.culled, 1u + 1u + 5u);  // shape, hull, particles
}

TEST(SegmentsForSizeTest, KeepsFacetsAboutEightPixelsWideButNeverBelowSix) {
    struct Case {
        int segments;
        float pixels;
        int expected;
    } cases[] = {
        {12, 100, 12},                  // up close the authored look stays
        {48, 100, 48},   {48, 40, 24},  // 2 pi 40 / 8 = 31.4 sides wanted: the step below is 24
        {16, 11, 8},     {16, 10, 6},   // 8.6 and 7.9 wanted
        {24, 25.5f, 16}, {12, 0, 6},    // nothing on screen still gets a solid
        {5, 100, 5},                    // fewer than six authored stay as authored
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentsForSize(c.segments, c.pixels), c.expected)
            << c.segments << " sides at " << c.pixels << " px";
}

TEST_F(CullingTest, ShapesSmallerThanAPixelAreLeftOut) {
    // At 720 pixels high a 60-degree view shows 623 pixels per metre at one metre.
    Shape(MeshShape::Sphere, {0, 0, 20}, {0.01f, 0.01f, 0.01f});  // 0.27 px across its bounds
    Shape(MeshShape::Sphere, {0, 0, 2}, {0.01f, 0.01f, 0.01f});   // 2.7 px
    const RenderScene& s = gatherer.Gather(world, camera);
    ASSERT_EQ(s.batches.size(), 1u);
    ASSERT_EQ(s.batches[0].instances.size(), 1u);
    EXPECT_EQ(s.batches[0].instances[0].model[3].z, 2.0f);
    // Drawn larger, the far one shows.
    EXPECT_EQ(gatherer.Gather(world, camera, 16.0f / 9.0f, 2160).batches[0].instances.size(), 2u);
}

TEST_F(CullingTest, FarRoundShapesAndTheirHullsShareTheSimplerMesh) {
    Shape(MeshShape::Sphere, {0, 0, 5});
    MeshRenderer* far = Shape(MeshShape::Sphere, {0, 0, 40});
    far->gameObject()->AddComponent<Outline>();
    Shape(MeshShape::Sphere, {0, 0, 40}, {8, 8, 8});  // big enough to keep its sides out there
    Shape(MeshShape::Box, {0, 0, 40});
    const RenderScene& s = gatherer.Gather(world, camera);
    EXPECT_EQ(Count(s.batches, MeshKeyFor(MeshShape::Sphere, 12)), 2u);
    EXPECT_EQ(Count(s.batches, MeshKeyFor(MeshShape::Sphere, 6)), 1u);
    EXPECT_EQ(Count(s.outlines, MeshKeyFor(MeshShape::Sphere, 6)), 1u);
    EXPECT_EQ(Count(s.batches, MeshKeyFor(MeshShape::Box, 0)), 1u);
    // Without a camera there is no distance to judge by.
    EXPECT_EQ(Count(gatherer.Gather(world, nullptr).batches, MeshKeyFor(MeshShape::Sphere, 12)), 3u);
}

}  // namespace
