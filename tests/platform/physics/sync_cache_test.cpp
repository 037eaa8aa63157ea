// Bullet is only told about colliders whose pose, shape or body changed since the last sync: every
// such change must still reach ray casts, whether made on the collider or above it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/layer_mask.h"
#include "tests/platform/physics/physics_fixture.h"

namespace vr::physicstest {
namespace {

// A 1 m box at 3 m along +Z, under a rack, under a root; rays go along +Z, 0.3 m above the axis.
class SyncCacheTest : public PhysicsTest {
public:  // the change table reaches in
    GameObject* root = Make("root", {0, 0, 0});
    GameObject* rack = Make("rack", {0, 0, 3}, &root->transform());
    GameObject* box = Make("box", {0, 0, 3}, &rack->transform());
    BoxCollider* collider = Box(box, {1, 1, 1});

    RaycastHit hit;
    bool Cast() { return physics->Raycast({0, 0.3f, 0}, {0, 0, 1}, hit); }
};

struct Change {
    const char* name;
    std::function<void(SyncCacheTest&)> apply;
};

class SyncCacheChanges : public SyncCacheTest, public ::testing::WithParamInterface<Change> {};

TEST_P(SyncCacheChanges, ReachRaysAtOnceAndAfterAStep) {
    ASSERT_TRUE(Cast());
    Step(3);  // settled: nothing moved since
    ASSERT_TRUE(Cast());
    GetParam().apply(*this);
    EXPECT_FALSE(Cast()) << "right after the change";
    Step();
    EXPECT_FALSE(Cast()) << "after a step";
}

INSTANTIATE_TEST_SUITE_P(
    All, SyncCacheChanges,
    ::testing::Values(
        Change{"ParentMoves", [](SyncCacheTest& fx) { fx.rack->transform().localPosition.x = 5; }},
        Change{"RootMoves", [](SyncCacheTest& fx) { fx.root->transform().localPosition.y = 5; }},
        Change{"ParentShrinks", [](SyncCacheTest& fx) { fx.rack->transform().localScale = Vec3(0.1f); }},
        Change{"ParentTurns",
               [](SyncCacheTest& fx) {
                   fx.box->transform().localPosition = {0, 0, 1};
                   ASSERT_TRUE(fx.Cast());  // still on the ray, and seen there
                   // Only the parent's turn swings it out of the ray.
                   fx.rack->transform().localRotation = Euler(0, 90, 0);
               }},
        Change{"LayerLeavesTheMask",
               [](SyncCacheTest& fx) { fx.box->layer = LayerMask::NameToLayer("Ignore Raycast"); }},
        Change{"SizeShrinks",
               [](SyncCacheTest& fx) {
                   fx.collider->size = {0.2f, 0.2f, 0.2f};
               }},
        Change{"CentreMoves",
               [](SyncCacheTest& fx) {
                   fx.collider->center = {0, 2, 0};
               }}),
    [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

TEST_F(SyncCacheTest, BodyAddedOrLeftAboveAnUnmovedColliderIsReported) {
    ASSERT_TRUE(Cast());
    EXPECT_EQ(hit.rigidbody, nullptr);
    Rigidbody* rb = Body(rack, true, false);
    ASSERT_TRUE(Cast());
    EXPECT_EQ(hit.rigidbody, rb);
    // Out from under the body, keeping its place in the world.
    box->transform().SetParent(&root->transform());
    ASSERT_TRUE(Cast());
    EXPECT_EQ(hit.rigidbody, nullptr);
    box->transform().SetParent(&rack->transform());
    ASSERT_TRUE(Cast());
    EXPECT_EQ(hit.rigidbody, rb);
    rb->SetEnabled(false);
    ASSERT_TRUE(Cast());
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(SyncCacheTest, KinematicBodyStandingStillThenMovedIsHitWhereItIs) {
    Rigidbody* rb = Body(rack, true, false);
    Step(3);
    ASSERT_TRUE(Cast());
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
    rack->transform().localPosition.z = 1;
    ASSERT_TRUE(Cast());
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3);
    Step();
    ASSERT_TRUE(Cast());
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3);
}

}  // namespace
}  // namespace vr::physicstest
