/*
 * Checks how a world of components is turned into the flat lists a renderer draws from: mesh
 * batches, outlines, point lights, the scene's look and particles. Each test fills the fixture's
 * world, calls Gather and reads the resulting RenderScene, with a camera passed only where the eye
 * position is under test. Where a test gathers twice, it finishes checking the first result before
 * changing the world and gathering again, so the second pass also shows that nothing lingers from
 * the first.
 */
#include "platform/render/render_scene.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

using namespace vr;

namespace {

class GatherTest : public ::testing::Test {
protected:
    // Puts each renderer on an object of its own, so a test can switch off the object or just the
    // component. Without a parent the object stands alone at the default transform.
    MeshRenderer* Shape(MeshShape shape, int segments = 12, Transform* parent = nullptr) {
        auto* m = world.CreateObject("Shape", parent)->AddComponent<MeshRenderer>();
        m->shape = shape;
        m->segments = segments;
        return m;
    }
    // Looks a batch up by the key MeshKeyFor gives, so the segment count is normalised as it is
    // for the renderers. The key's large flag is not compared: if a small and a large batch share
    // a mesh, the first one wins. Returns null when no batch matches.
    const MeshBatch* BatchOf(const std::vector<MeshBatch>& batches, MeshShape shape, int segments = 12) {
        MeshKey key = MeshKeyFor(shape, segments);
        for (const MeshBatch& b : batches)
            if (b.key.shape == key.shape && b.key.segments == key.segments) return &b;
        return nullptr;
    }
    World world;
    SceneGatherer gatherer;
};

TEST_F(GatherTest, ManyRenderersBecomeOneBatchPerDistinctMesh) {
    for (int i = 0; i < 100; ++i) {
        // Segments do not split boxes, but they do split spheres.
        Shape(MeshShape::Box, i % 7);
        Shape(MeshShape::Sphere, 12);
        Shape(MeshShape::Sphere, 8);
    }
    // The box segment counts 0 to 6 collapse into one key, while spheres with 12 and 8 stay apart:
    // 300 renderers, three batches of 100.
    const RenderScene& s = gatherer.Gather(world, nullptr);
    ASSERT_EQ(s.batches.size(), 3u);
    for (const MeshBatch& b : s.batches) EXPECT_EQ(b.instances.size(), 100u);
    EXPECT_NE(BatchOf(s.batches, MeshShape::Sphere, 8), nullptr);
    EXPECT_TRUE(s.outlines.empty());
}

TEST_F(GatherTest, SkipsInactiveObjectsDisabledRenderersAndHiddenChildren) {
    Shape(MeshShape::Box);
    Shape(MeshShape::Box)->gameObject()->SetActive(false);
    Shape(MeshShape::Box)->SetEnabled(false);
    MeshRenderer* parent = Shape(MeshShape::Cone);
    Shape(MeshShape::Cone, 12, &parent->gameObject()->transform());
    const RenderScene& before = gatherer.Gather(world, nullptr);
    // Of the three boxes one has its object inactive and one its component disabled, which leaves
    // a single instance.
    EXPECT_EQ(BatchOf(before.batches, MeshShape::Box)->instances.size(), 1u);
    EXPECT_EQ(BatchOf(before.batches, MeshShape::Cone)->instances.size(), 2u);

    // Only the parent is switched off; the child cone has to vanish through the hierarchy, leaving
    // the one box.
    parent->gameObject()->SetActive(false);
    const RenderScene& after = gatherer.Gather(world, nullptr);
    // A shape gone from the scene leaves no empty batch and no stale copies behind.
    EXPECT_EQ(BatchOf(after.batches, MeshShape::Cone), nullptr);
    EXPECT_EQ(after.batches.size(), 1u);
    EXPECT_EQ(after.InstanceCount(), 1u);
}

TEST_F(GatherTest, InstanceCarriesShapeMatrixColourAndGlow) {
    MeshRenderer* m = Shape(MeshShape::Cylinder);
    m->gameObject()->transform().localPosition = {1, 2, 3};
    m->size = {2, 1, 2};
    m->offset = {0, 0.5f, 0};
    m->color = {1, 0, 0.5f, 1};
    m->emissive = {0, 0.5f, 1, 1};
    m->emissiveStrength = 2;
    MeshRenderer* flat = Shape(MeshShape::Plane);
    flat->unlit = true;
    const RenderScene& s = gatherer.Gather(world, nullptr);
    const InstanceData& d = BatchOf(s.batches, MeshShape::Cylinder)->instances.at(0);
    EXPECT_EQ(d.model, m->ShapeMatrix());
    // The translation column is position plus offset: y is 2 + 0.5 = 2.5.
    EXPECT_EQ(Vec3(d.model[3]), Vec3(1, 2.5f, 3));
    EXPECT_EQ(d.color, Vec4(1, 0, 0.5f, 1));
    // The xyz part is emissive times strength, (0, 0.5, 1) * 2 = (0, 1, 2); w is the unlit flag, 0
    // for this lit shape and 1 for the plane below.
    EXPECT_EQ(d.extra, Vec4(0, 1, 2, 0));
    // The plane was made with 12 segments but is looked up with 0, which works because both give
    // the same key.
    EXPECT_EQ(BatchOf(s.batches, MeshShape::Plane, 0)->instances.at(0).extra.w, 1.0f);
}

TEST_F(GatherTest, OutlineCoversTheObjectAndItsDrawnChildren) {
    MeshRenderer* body = Shape(MeshShape::Capsule);
    Transform& root = body->gameObject()->transform();
    MeshRenderer* head = Shape(MeshShape::Sphere, 12, &root);
    MeshRenderer* hat = Shape(MeshShape::Cone, 12, &head->gameObject()->transform());
    Shape(MeshShape::Box, 12, &root)->gameObject()->SetActive(false);
    Shape(MeshShape::Torus, 12, &root)->SetEnabled(false);
    Shape(MeshShape::Wedge);  // a bystander, not outlined
    // The component sits on the root only; head is its child and hat its grandchild, so the
    // outline must reach down more than one level.
    auto* outline = body->gameObject()->AddComponent<Outline>();
    outline->outlineColor = {0, 1, 0, 1};
    outline->outlineWidth = 0.05f;

    const RenderScene& s = gatherer.Gather(world, nullptr);
    ASSERT_EQ(s.outlines.size(), 3u);
    for (MeshRenderer* m : {body, head, hat}) {
        const MeshBatch* b = BatchOf(s.outlines, m->shape);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->instances.size(), 1u);
        EXPECT_EQ(b->instances[0].model, m->ShapeMatrix());
        EXPECT_EQ(b->instances[0].color, Vec4(0, 1, 0, 1));
        // In an outline instance extra.w holds the width, not the unlit flag it holds in an
        // ordinary batch.
        EXPECT_FLOAT_EQ(b->instances[0].extra.w, 0.05f);
    }
    // The outlined shapes are still drawn normally as well.
    EXPECT_EQ(s.batches.size(), 4u);

    outline->SetEnabled(false);
    EXPECT_TRUE(gatherer.Gather(world, nullptr).outlines.empty());
}

TEST_F(GatherTest, KeepsTheSixteenPointLightsNearestTheEyeAndTheFirstSun) {
    auto* camObject = world.CreateObject("Camera");
    auto* cam = camObject->AddComponent<Camera>();
    camObject->transform().localPosition = {0, 0, 0};
    // Lamps stand at z = 10 to 29 with range 5, so the edge of their light is 5 to 24 units from
    // the eye at the origin.
    for (int i = 0; i < 20; ++i) {
        auto* l = world.CreateObject("Lamp")->AddComponent<Light>();
        l->gameObject()->transform().localPosition = {0, 0, 10.0f + static_cast<float>(i)};
        l->range = 5;
        l->intensity = 2;
        l->color = {1, 0.5f, 0, 1};
    }
    auto* far = world.CreateObject("FarBigLamp")->AddComponent<Light>();
    far->gameObject()->transform().localPosition = {0, 0, 100};
    // Its edge is 100 - 99 = 1 unit away, nearer than any other lamp's; ranked by plain distance
    // it would come last and be dropped.
    far->range = 99;  // reaches almost to the eye, so it counts as near
    auto* sun = world.CreateObject("Moon")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->gameObject()->transform().localRotation = Euler(90, 0, 0);  // shining straight down
    sun->color = {0.5f, 0.5f, 1, 1};

    const RenderScene& s = gatherer.Gather(world, cam);
    ASSERT_EQ(s.pointLights.size(), 16u);
    float farthest = 0;
    bool hasFarBig = false;
    for (const PointLightData& l : s.pointLights) {
        if (l.range == 99) {
            hasFarBig = true;
            continue;
        }
        farthest = std::max(farthest, l.position.z);
        // Colour arrives already multiplied by intensity: (1, 0.5, 0) * 2.
        EXPECT_EQ(l.color, Vec3(2, 1, 0));
    }
    EXPECT_TRUE(hasFarBig);
    // The big lamp takes one of the 16 slots, so 15 ordinary lamps remain, z = 10 to 24.
    EXPECT_FLOAT_EQ(farthest, 24.0f);
    ASSERT_TRUE(s.look.hasSun);
    EXPECT_NEAR(s.look.sunDirection.y, -1.0f, 1e-5f);
    EXPECT_EQ(s.look.sunColor, Vec3(0.5f, 0.5f, 1));
}

TEST_F(GatherTest, EachShapeListsOnlyTheLightsThatReachIt) {
    auto lamp = [&](Vec3 at, float range) {
        auto* l = world.CreateObject("Lamp")->AddComponent<Light>();
        l->gameObject()->transform().localPosition = at;
        l->range = range;
    };
    // The light ends 3 - 2.3 = 0.7 from the box's centre, inside 0.87; the next lamp's ends 5 - 2
    // = 3 away.
    lamp({3, 0, 0}, 2.3f);   // reaches the unit box's corner sphere (radius 0.87) by a little
    lamp({-5, 0, 0}, 2.0f);  // falls short of it
    Shape(MeshShape::Box);
    MeshRenderer* sign = Shape(MeshShape::Sphere);
    sign->unlit = true;
    MeshRenderer* floor = Shape(MeshShape::Plane, 0);
    floor->size = {100, 1, 100};
    for (int i = 0; i < 5; ++i) lamp({20, 1, 10.0f * static_cast<float>(i)}, 3);

    const RenderScene& s = gatherer.Gather(world, nullptr);
    ASSERT_EQ(s.pointLights.size(), 7u);
    auto lightsOf = [&](MeshShape shape, int segments) {
        return BatchOf(s.batches, shape, segments)->instances.at(0).lights;
    };
    Vec4 boxLights = lightsOf(MeshShape::Box, 0);
    // The four components are indices into pointLights, with -1 for an unused slot, so the sign
    // must be checked before the cast to size_t.
    ASSERT_GE(boxLights.x, 0);
    EXPECT_EQ(s.pointLights[static_cast<size_t>(boxLights.x)].position, Vec3(3, 0, 0));
    EXPECT_EQ(boxLights.y, -1);
    // An unlit shape lists no lights, so all four slots stay -1.
    EXPECT_EQ(lightsOf(MeshShape::Sphere, 12), Vec4(-1));
    // The floor is reached by all seven; it keeps the four nearest the eye, which come first.
    EXPECT_EQ(lightsOf(MeshShape::Plane, 0), Vec4(0, 1, 2, 3));
}

TEST_F(GatherTest, LargeShapesComeAfterEverythingElse) {
    // Walls and floors go last so that what stands in front of them is already in the depth buffer.
    MeshRenderer* wall = Shape(MeshShape::Box);
    wall->size = {kLargeShape + 0.5f, 3, 0.2f};
    Shape(MeshShape::Sphere);
    Shape(MeshShape::Box);
    MeshRenderer* road = Shape(MeshShape::Plane, 0);
    road->size = {40, 1, 8};
    // The wall is created first and the sphere before the small box, yet small shapes must lead
    // and the small box comes before the sphere: batch order does not follow creation order.
    const RenderScene& s = gatherer.Gather(world, nullptr);
    ASSERT_EQ(s.batches.size(), 4u);
    EXPECT_FALSE(s.batches[0].key.large);
    EXPECT_FALSE(s.batches[1].key.large);
    EXPECT_TRUE(s.batches[2].key.large);
    EXPECT_TRUE(s.batches[3].key.large);
    // Large and small boxes share one mesh: only the draw order differs.
    EXPECT_EQ(s.batches[0].key.shape, MeshShape::Box);
    EXPECT_EQ(s.batches[2].key.shape, MeshShape::Box);
}

TEST_F(GatherTest, SceneLookComesFromRenderSettingsOrDefaults) {
    RenderSettings defaults;
    // The world has no RenderSettings yet, so the look must equal a default-constructed one.
    EXPECT_EQ(gatherer.Gather(world, nullptr).look.skyTop,
              Vec3(defaults.skyTop.r, defaults.skyTop.g, defaults.skyTop.b));
    auto* r = world.CreateObject("Look")->AddComponent<RenderSettings>();
    r->skyTop = {0, 0, 1, 1};
    r->fogStart = 5;
    r->fogEnd = 5;  // a zero-length fog would divide by zero in the shader
    const SceneLook& look = gatherer.Gather(world, nullptr).look;
    EXPECT_EQ(look.skyTop, Vec3(0, 0, 1));
    // Equal start and end must come out with the end pushed beyond the start.
    EXPECT_GT(look.fogEnd, look.fogStart);
}

TEST_F(GatherTest, ParticlesSplitByBlendingAndShrinkAndFadeWithAge) {
    auto* sparks = world.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    sparks->burstCount = 10;
    sparks->startSize = 0.2f;
    sparks->endSize = 0.0f;
    sparks->startLifetime = 1;
    auto* smoke = world.CreateObject("Smoke")->AddComponent<ParticleSystem>();
    smoke->additive = false;
    smoke->burstCount = 4;
    smoke->startSize = 0.5f;
    smoke->endSize = 1.5f;
    smoke->startLifetime = 10;
    sparks->Play();
    smoke->Play();
    // No time passes between Play and this call, so the bursts must already exist, with particles
    // still at their start size.
    const RenderScene& fresh = gatherer.Gather(world, nullptr);
    ASSERT_EQ(fresh.additiveParticles.size(), 10u);
    ASSERT_EQ(fresh.blendedParticles.size(), 4u);
    EXPECT_FLOAT_EQ(fresh.additiveParticles[0].positionSize.w, 0.2f);

    // Half a second is half of a spark's lifetime but a twentieth of the smoke's, so both sizes
    // are on their way: sparks below 0.2, smoke above 0.5.
    world.Advance(0.5);
    const RenderScene& later = gatherer.Gather(world, nullptr);
    // Without this check the loop over the sparks would pass on an empty list.
    ASSERT_FALSE(later.additiveParticles.empty());
    for (const ParticleInstance& p : later.additiveParticles) EXPECT_LT(p.positionSize.w, 0.2f);
    for (const ParticleInstance& p : later.blendedParticles) EXPECT_GT(p.positionSize.w, 0.5f);
}

}  // namespace
