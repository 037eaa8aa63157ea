/*
 * Checks camera projection and the choice of main camera, the timing of a particle burst and the
 * matrix that places a mesh. Each test builds its own World and compares results with values
 * worked out by hand from the positions it sets.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

using namespace vr;

TEST(CameraTest, CentreRayFollowsTheCameraAndViewportMapsBack) {
    World w;
    GameObject* go = w.CreateObject("Cam");
    auto* cam = go->AddComponent<Camera>();
    go->transform().localPosition = {1, 1.6f, -2};
    go->transform().localRotation = Euler(0, 90, 0);
    Ray r = cam->ScreenCentreRay();
    EXPECT_NEAR(r.direction.x, 1, 1e-5f);
    EXPECT_NEAR(r.direction.z, 0, 1e-5f);
    // The yaw of 90 degrees turns forward from +Z to +X, and the ray starts on the near plane, not
    // at the eye at x = 1.
    EXPECT_NEAR(r.origin.x, 1 + cam->nearClipPlane, 1e-5f);

    Vec3 vp = cam->WorldToViewportPoint({6, 1.6f, -2});
    EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
    EXPECT_NEAR(vp.y, 0.5f, 1e-5f);
    // Depth is measured along the view: 6 - 1 = 5.
    EXPECT_NEAR(vp.z, 5, 1e-5f);
    // A point up and to the right lands in the upper right quarter.
    Vec3 ur = cam->WorldToViewportPoint({6, 2.5f, -3});
    // After the yaw the camera's right is world -Z, so z = -3 is one unit to the right of its own
    // z = -2.
    EXPECT_GT(ur.x, 0.5f);
    EXPECT_GT(ur.y, 0.5f);
    Vec3 behind = cam->WorldToViewportPoint({-5, 1.6f, -2});
    EXPECT_LT(behind.z, 0);
}

TEST(CameraTest, MainIsTheEnabledOneWithHighestDepth) {
    World w;
    auto* a = w.CreateObject("A")->AddComponent<Camera>();
    auto* b = w.CreateObject("B")->AddComponent<Camera>();
    b->depth = 5;
    EXPECT_EQ(Camera::Main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), a);
    w.Destroy(a->gameObject());
    w.Step();
    // Main takes no world, so this also fails if a camera from another test's world can still be
    // found.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(ParticleSystemTest, BurstLivesItsLifetimeThenEnds) {
    World w;
    auto* ps = w.CreateObject("Burst")->AddComponent<ParticleSystem>();
    ps->burstCount = 30;
    ps->startLifetime = 1;
    ps->duration = 0.1f;
    ps->Play();
    EXPECT_EQ(ps->particles().size(), 30u);
    w.Advance(0.5);
    // At 0.5 s emission (0.1 s) is over but the particles (1 s) are not; at 1.1 s both are.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    w.Advance(0.6);
    EXPECT_TRUE(ps->particles().empty());
    EXPECT_FALSE(ps->isPlaying());
}

TEST(MeshRendererTest, ShapeMatrixAppliesOffsetAndSize) {
    World w;
    GameObject* go = w.CreateObject("Box");
    auto* m = go->AddComponent<MeshRenderer>();
    go->transform().localPosition = {0, 1, 0};
    m->offset = {0, 0.5f, 0};
    m->size = {2, 1, 1};
    Vec4 corner = m->ShapeMatrix() * Vec4(0.5f, 0.5f, 0.5f, 1);
    EXPECT_NEAR(corner.x, 1, 1e-5f);
    // 0.5 * 1 from the size, + 0.5 offset, + 1 from the object's position = 2.
    EXPECT_NEAR(corner.y, 2, 1e-5f);
}
