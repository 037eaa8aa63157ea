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

// A kinematic body whose collider is on its own object moves every step; the collider keeps its
// place in the body while its shape, centre and scale stay. Each row moves the box 1 m nearer the
// far end and changes one more thing with the same step: the ray must find the face where it is.
struct MovingPart {
    const char* name;
    std::function<void(SyncCacheTest&)> alsoChange;
    float face;  // where the near face is after the move, along the ray
};

class SyncCacheMovingPart : public SyncCacheTest, public ::testing::WithParamInterface<MovingPart> {};

TEST_P(SyncCacheMovingPart, IsHitWhereItNowStands) {
    Rigidbody* rb = Body(box, true, false);
    Step(3);
    ASSERT_TRUE(Cast());
    ASSERT_EQ(hit.rigidbody, rb);
    ASSERT_NEAR(hit.distance, 2.5f, 1e-3);
    // Two plain moves first, so the body has moved with its part left as it was.
    for (float z : {3.5f, 4.0f}) {
        box->transform().localPosition.z = z - 3;
        Step();
        ASSERT_TRUE(Cast());
        ASSERT_NEAR(hit.distance, z - 0.5f, 1e-3);
    }
    box->transform().localPosition.z = 2;  // the box's middle at 5 m
    GetParam().alsoChange(*this);
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(Cast());
        EXPECT_NEAR(hit.distance, GetParam().face, 1e-3) << "step " << step;
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, SyncCacheMovingPart,
    ::testing::Values(MovingPart{"OnlyMoves", [](SyncCacheTest&) {}, 4.5f},
                      MovingPart{"CentreShifts",
                                 [](SyncCacheTest& fx) {
                                     fx.collider->center = {0, 0, 1};
                                 },
                                 5.5f},
                      MovingPart{"Grows",
                                 [](SyncCacheTest& fx) {
                                     fx.collider->size = {1, 1, 3};
                                 },
                                 3.5f},
                      MovingPart{"ScalesItself",
                                 [](SyncCacheTest& fx) {
                                     fx.box->transform().localScale = {1, 1, 3};
                                 },
                                 3.5f},
                      // The box's place under the rack stretches too: its middle goes to 3 + 3 * 2.
                      MovingPart{"ParentScales",
                                 [](SyncCacheTest& fx) {
                                     fx.rack->transform().localScale = {1, 1, 3};
                                 },
                                 7.5f}),
    [](const ::testing::TestParamInfo<MovingPart>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vr::physicstest
