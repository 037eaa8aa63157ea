// Collision-begin: once per first contact, with the contact described from each side.
#include <gmock/gmock.h>

#include "tests/platform/physics/physics_fixture.h"

namespace vr::physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using CollisionTest = PhysicsTest;

TEST_F(CollisionTest, FallingBoxHitsTheFloorOnceAndKeepsResting) {
    GameObject* floor = Make("floor", {0, -0.5f, 0});
    Box(floor, {20, 1, 20});
    ContactLog* floorLog = Log(floor);
    GameObject* crate = Make("crate", {0, 2, 0});
    Box(crate, {1, 1, 1});
    Body(crate);
    ContactLog* crateLog = Log(crate);

    // Free fall from 1.5 m above the floor takes about 0.55 s.
    world.Advance(0.4);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    world.Advance(0.3);
    // Both sides are told, but in no promised order.
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("crate:hit:floor", "floor:hit:crate"));
    world.Advance(3.0);
    EXPECT_THAT(TakeEvents(), IsEmpty()) << "resting contact is not a new collision";
    // The floor's top is at 0, so a 1 m crate rests with its centre at 0.5.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);

    ASSERT_EQ(crateLog->collisions.size(), 1u);
    const Collision& c = crateLog->collisions[0];
    EXPECT_EQ(c.gameObject, floor);
    // The floor has a collider but no Rigidbody, so the crate's side reports none; the floor's
    // side below names the crate's body.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.normal.y, 1, 1e-3) << "from the floor toward the crate";
    EXPECT_NEAR(c.point.y, 0, 0.05f);
    // Taken as the other's velocity minus one's own: the crate falls, so it sees the floor come
    // up, with a positive y. After 1.5 m the speed is sqrt(2 * 9.81 * 1.5) = 5.4 m/s. The floor's
    // side has the opposite sign.
    EXPECT_GT(c.relativeVelocity.y, 4.5f) << "the floor meets the crate at about 5.4 m/s";
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    EXPECT_NEAR(floorLog->collisions[0].normal.y, -1, 1e-3);
    EXPECT_EQ(floorLog->collisions[0].rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_LT(floorLog->collisions[0].relativeVelocity.y, -4.5f);
}

TEST_F(CollisionTest, LeavingAndTouchingAgainIsANewCollision) {
    GameObject* wall = Make("wall", {0, 0, 0});
    Box(wall, {1, 4, 4});
    GameObject* ball = Make("ball", {-2, 0, 0});
    Sphere(ball, 0.5f);
    Rigidbody* rb = Body(ball, false, false);
    Log(ball);
    rb->SetVelocity({5, 0, 0});
    // The gap between ball and wall is 1 m, crossed in 0.2 s at 5 m/s. Only the ball has a log, so
    // a touch gives one entry.
    world.Advance(0.5);
    EXPECT_THAT(TakeEvents(), ElementsAre("ball:hit:wall"));
    rb->SetVelocity({-5, 0, 0});
    // Backs off about 1.5 m, which ends the contact; the way back takes 0.3 s of the 0.5 s that
    // follow.
    world.Advance(0.3);
    rb->SetVelocity({5, 0, 0});
    world.Advance(0.5);
    EXPECT_THAT(TakeEvents(), ElementsAre("ball:hit:wall"));
}

TEST_F(CollisionTest, KinematicBodiesDoNotCollideWithStaticOnesOrEachOther) {
    GameObject* floor = Make("floor", {0, 0, 0});
    Box(floor, {10, 1, 10});
    Log(floor);
    GameObject* a = Make("a", {0, 3, 0});
    Box(a, {1, 1, 1});
    Body(a, true);
    Log(a);
    GameObject* b = Make("b", {0, 5, 0});
    Box(b, {1, 1, 1});
    Body(b, true);
    // Both boxes now overlap the floor and each other, so only the rule for kinematic bodies keeps
    // the log empty.
    a->transform().SetPosition({0, 0.5f, 0});
    b->transform().SetPosition({0.5f, 0.5f, 0});
    world.Advance(0.2);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(CollisionTest, ThrownItemHittingAKinematicCustomerTellsBothAndBothBodies) {
    GameObject* customer = Make("customer", {0, 1, 3});
    Body(customer, true);
    Log(customer);
    // The collider sits on a child while the body and the log sit on the customer. The item is
    // told of the torso it struck, and the customer hears of the hit through its body.
    GameObject* torso = Make("torso", {0, 1, 3}, &customer->transform());
    Box(torso, {0.6f, 1.6f, 0.4f});
    GameObject* item = Make("item", {0, 1, 0});
    Sphere(item, 0.1f);
    Rigidbody* rb = Body(item, false, false);
    Log(item);
    rb->AddForce({0, 0, 8}, ForceMode::Impulse);
    world.Advance(0.5);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("item:hit:torso", "customer:hit:item"));
    EXPECT_LT(rb->velocity().z, 0.5f) << "a kinematic body is a wall to it";
}

TEST_F(CollisionTest, HandlerDestroyingTheOtherBodyIsSafe) {
    class Breaker : public Component {
    public:
        void OnCollisionEnter(const Collision& c) override {
            ++hits;
            // Destroys the other object at once, in the middle of the contact report. The glass
            // logs contacts too, so its own side of the report may still be due. Without a body,
            // the collider's object is destroyed instead.
            world().DestroyImmediate(c.rigidbody ? c.rigidbody->gameObject() : c.gameObject);
        }
        int hits = 0;
    };
    GameObject* floor = Make("floor", {0, -0.5f, 0});
    Box(floor, {20, 1, 20});
    auto* breaker = floor->AddComponent<Breaker>();
    // Both fall from the same height and land at about the same time, so the second contact must
    // still arrive after the first glass is gone.
    for (float x : {-1.0f, 1.0f}) {
        GameObject* glass = Make("glass", {x, 1, 0});
        Box(glass, {0.3f, 0.3f, 0.3f});
        Body(glass);
        Log(glass);
    }
    world.Advance(1.5);
    EXPECT_EQ(breaker->hits, 2);
    // The two share a name, so nothing is found only when both are gone.
    EXPECT_EQ(world.Find("glass"), nullptr);
}

}  // namespace
}  // namespace vr::physicstest
