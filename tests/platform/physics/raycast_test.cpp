// Ray casts: nearest hit, layers, distance, inactive objects and triggers; layer names.
#include <gmock/gmock.h>

#include "platform/physics/layer_mask.h"
#include "tests/platform/physics/physics_fixture.h"

namespace vr::physicstest {
namespace {

// Boxes 1 m thick along +Z at 3, 6 and 9 m from the origin, on layers 0, 8 and 9.
class RaycastTest : public PhysicsTest {
protected:
    // The centres land at z = 3, 6 and 9, so the near faces are at 2.5, 5.5 and 8.5, and the
    // distances expected in the tests come from these. For i = 1 the layer is 7 + 1 = 8.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            GameObject* go = Make("box" + std::to_string(i), {0, 0, 3.0f * float(i + 1)});
            go->layer = i == 0 ? 0 : 7 + i;
            Box(go, {1, 1, 1});
            boxes.push_back(go);
        }
    }
    // Folds a cast along +Z into one string, the name of the object hit or "miss", so a single
    // comparison checks both outcome and target. The hit is read only after Raycast returns true.
    std::string Cast(float maxDistance = kInfinity, uint32_t mask = kDefaultRaycastLayers,
                     QueryTriggers q = QueryTriggers::Ignore, Vec3 origin = {0, 0, 0}) {
        RaycastHit hit;
        if (!physics->Raycast(origin, {0, 0, 1}, hit, maxDistance, mask, q)) return "miss";
        return hit.gameObject->name;
    }
    GameObject* Box0() { return boxes[0]; }
    std::vector<GameObject*> boxes;
};

TEST_F(RaycastTest, ClosestHitWithItsPointNormalAndDistance) {
    RaycastHit hit;
    // The direction has length 2, yet the expected distance is 2.5, so distance is in metres and
    // not in multiples of the direction. Starting at y = 0.2 shows that the hit point keeps the
    // ray's offset.
    ASSERT_TRUE(physics->Raycast({0, 0.2f, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.gameObject, Box0());
    EXPECT_EQ(hit.collider, Box0()->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);
}

TEST_F(RaycastTest, MaxDistanceAndLayerMaskFilter) {
    EXPECT_EQ(Cast(), "box0");
    EXPECT_EQ(Cast(2.4f), "miss");
    EXPECT_EQ(Cast(2.6f), "box0");
    EXPECT_EQ(Cast(kInfinity, LayerMask::Bit(8) | LayerMask::Bit(9)), "box1");
    EXPECT_EQ(Cast(kInfinity, LayerMask::Bit(9)), "box2");
    // The mask admits box2, but its face at 8.5 lies beyond the 6 m limit.
    EXPECT_EQ(Cast(6.0f, LayerMask::Bit(9)), "miss");
    EXPECT_EQ(Cast(kInfinity, 0), "miss");
}

TEST_F(RaycastTest, InactiveObjectsAndDisabledCollidersAreNotHit) {
    Box0()->SetActive(false);
    EXPECT_EQ(Cast(), "box1");
    Box0()->SetActive(true);
    EXPECT_EQ(Cast(), "box0");
    Box0()->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Cast(), "box1");
}

TEST_F(RaycastTest, TriggersOnlyWhenAskedAndIgnoreRaycastOnlyByMask) {
    GameObject* zone = Make("zone", {0, 0, 1});
    // The zone's near face is at z = 0.5, ahead of box0, so the trigger mode alone decides which
    // of the two is returned.
    Box(zone, {1, 1, 1}, true);
    EXPECT_EQ(Cast(), "box0");
    EXPECT_EQ(Cast(kInfinity, kDefaultRaycastLayers, QueryTriggers::Collide), "zone");
    GameObject* glass = Make("glass", {0, 0, 2});
    Box(glass, {1, 1, 0.1f});
    // The glass, with its face at 1.95, is also ahead of box0, but the default mask leaves its
    // layer out. With kAllLayers it wins, because the still nearer zone is a trigger and Cast
    // ignores those by default.
    glass->layer = LayerMask::NameToLayer("Ignore Raycast");
    EXPECT_EQ(Cast(), "box0");
    EXPECT_EQ(Cast(kInfinity, kAllLayers), "glass");
}

TEST_F(RaycastTest, SeesMovesMadeSinceTheLastStepAndSkipsWhatHoldsTheOrigin) {
    // No step runs between this move and the cast, so the cast itself has to pick up the new pose.
    // The box now spans z = 0.5 to 1.5.
    Box0()->transform().SetPosition({0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3);
    // A ray from inside box0 (the player's own capsule, say) goes on to the next box.
    EXPECT_EQ(Cast(kInfinity, kDefaultRaycastLayers, QueryTriggers::Ignore, {0, 0, 1}), "box1");
}

TEST_F(RaycastTest, HitsAColliderOnAMovingBodyAndReportsTheBody) {
    GameObject* cart = Make("cart", {5, 0, 1});
    Rigidbody* rb = Body(cart, true);
    GameObject* panel = Make("panel", {5, 0, 1}, &cart->transform());
    Box(panel, {1, 1, 0.2f});
    // This step runs with the body 5 m to the side of the ray. A cast that used that pose would
    // miss the panel, whose near face ends up at 1 - 0.1 = 0.9.
    Step();
    cart->transform().SetPosition({0, 0, 1});  // moved after the step, before the cast
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, panel);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 0.9f, 1e-3);
}

TEST_F(RaycastTest, RaycastAllListsHitsNearestFirst) {
    std::vector<RaycastHit> hits = physics->RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name, "box0");
    EXPECT_EQ(hits[1].gameObject->name, "box1");
    EXPECT_EQ(hits[2].gameObject->name, "box2");
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3);
    EXPECT_TRUE(physics->RaycastAll({0, 0, 0}, {0, 0, 0}).empty()) << "no direction, no ray";
}

TEST_F(RaycastTest, StaticFacadeUsesTheCurrentWorld) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10, LayerMask::Bit(8)));
    EXPECT_EQ(hit.gameObject->name, "box1");
}

TEST(LayerMask, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    LayerMask::SetLayerName(9, "Customer");
    EXPECT_EQ(LayerMask::NameToLayer("Customer"), 9);
    EXPECT_EQ(LayerMask::LayerToName(9), "Customer");
    // A name that has no layer adds no bit, so the result is 1 | 512 = 513.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Customer", "Nope"}), (1u << 0) | (1u << 9));
    EXPECT_EQ(LayerMask::Bit(31), 0x80000000u);
    // Shifting a 32-bit value by 32 is undefined in C++, so a layer past 31 needs its own answer:
    // the empty mask.
    EXPECT_EQ(LayerMask::Bit(32), 0u);
    EXPECT_EQ(kDefaultRaycastLayers & LayerMask::Bit(2), 0u);
}

}  // namespace
}  // namespace vr::physicstest
