// Triggers: enter and exit once each, to both sides, and what happens when things vanish inside.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "tests/platform/physics/physics_fixture.h"

namespace vr::physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A static trigger zone at the origin and a kinematic customer walking through it along X.
class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        zone = Make("zone", {0, 0, 0});
        Box(zone, {2, 2, 2}, true);
        Log(zone);
        customer = Make("customer", {-5, 0, 0});
        Sphere(customer, 0.5f);
        body = Body(customer, true);
        Log(customer);
    }
    // Moves the customer by hand each frame, as a tween does, and runs the frame.
    void WalkTo(float x, int frames) {
        float from = customer->transform().position().x;
        for (int i = 1; i <= frames; ++i) {
            customer->transform().SetPosition({from + (x - from) * float(i) / float(frames), 0, 0});
            world.Step();
        }
    }
    GameObject* zone = nullptr;
    GameObject* customer = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(TriggerTest, WalkingThroughEntersAndLeavesOnceOnBothSides) {
    WalkTo(-2, 30);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    WalkTo(0, 30);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:enter:customer", "customer:enter:zone"));
    world.Advance(1.0);  // standing inside tells nothing new
    EXPECT_THAT(TakeEvents(), IsEmpty());
    WalkTo(5, 60);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:exit:customer", "customer:exit:zone"));
    world.Advance(1.0);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(TriggerTest, EnterHappensOnTheStepTheShapesFirstOverlap) {
    // The sphere reaches the box's face (x = -1) when its centre passes x = -1.5.
    customer->transform().SetPosition({-1.55f, 0, 0});
    Step();
    EXPECT_THAT(TakeEvents(), IsEmpty());
    customer->transform().SetPosition({-1.45f, 0, 0});
    Step();
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:enter:customer", "customer:enter:zone"));
}

// The zone's box is 2 m wide, so its face is at x = -1. Each shape is placed a centimetre short of
// it and then a centimetre into it: a capsule, upright and lying along X, a box turned 45 degrees
// (its corner leads) and a body of two parts whose second part is the one that reaches in.
struct Approach {
    const char* name;
    std::function<void(PhysicsTest&, GameObject*)> shape;
    float reach;  // from the object's origin to its leading point along +X
    const char* part;
};

class TriggerReach : public TriggerTest, public ::testing::WithParamInterface<Approach> {
public:
    using PhysicsTest::Box;
    using PhysicsTest::Make;
};

TEST_P(TriggerReach, EntersWithinACentimetreOfTheTrueShape) {
    GameObject* visitor = Make("visitor", {-6, 0, 0});
    GetParam().shape(*this, visitor);
    Body(visitor, true);
    const std::string enter = std::string("zone:enter:") + GetParam().part;
    for (float gap : {0.01f, -0.01f}) {
        visitor->transform().SetPosition({-1 - GetParam().reach - gap, 0, 0});
        Step(2);
        if (gap > 0)
            EXPECT_THAT(TakeEvents(), IsEmpty()) << "short of the face";
        else
            EXPECT_THAT(TakeEvents(), ::testing::Contains(enter)) << "into the face";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerReach,
    ::testing::Values(
        Approach{"UprightCapsule",
                 [](PhysicsTest&, GameObject* go) { go->AddComponent<CapsuleCollider>()->radius = 0.3f; },
                 0.3f, "visitor"},
        Approach{"CapsuleAlongX",
                 [](PhysicsTest&, GameObject* go) {
                     auto* c = go->AddComponent<CapsuleCollider>();
                     c->radius = 0.25f;
                     c->height = 1.5f;
                     c->direction = CapsuleDirection::X;
                 },
                 0.75f, "visitor"},
        Approach{"BoxCornerFirst",
                 [](PhysicsTest& fx, GameObject* go) {
                     go->transform().SetRotation(Euler(0, 45, 0));
                     static_cast<TriggerReach&>(fx).Box(go, {1, 1, 1});
                 },
                 0.70710678f, "visitor"},
        Approach{"SecondPartOfABody",
                 [](PhysicsTest& fx, GameObject* go) {
                     auto& fixture = static_cast<TriggerReach&>(fx);
                     fixture.Box(fixture.Make("back", {-6.5f, 0, 0}, &go->transform()), {0.4f, 0.4f, 0.4f});
                     fixture.Box(fixture.Make("front", {-5.5f, 0, 0}, &go->transform()), {0.4f, 0.4f, 0.4f});
                 },
                 0.7f, "front"}),
    [](const ::testing::TestParamInfo<Approach>& p) { return std::string(p.param.name); });

TEST_F(TriggerTest, StandingStillOnEitherSideAndThenMovingStillTells) {
    WalkTo(-2, 10);
    world.Advance(2.0);  // a long wait just outside
    EXPECT_THAT(TakeEvents(), IsEmpty());
    WalkTo(0, 10);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:enter:customer", "customer:enter:zone"));
    world.Advance(2.0);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    // The customer stays put; the zone is carried off it.
    zone->transform().SetPosition({0, 0, 5});
    world.Advance(0.1);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:exit:customer", "customer:exit:zone"));
    zone->transform().SetPosition({0, 0, 0});
    world.Advance(0.1);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:enter:customer", "customer:enter:zone"));
}

TEST_F(TriggerTest, ColliderOnAChildTellsItsOwnObjectAndTheBodysObject) {
    GameObject* walker = Make("walker", {0, 5, 0});
    Body(walker, true);
    Log(walker);
    GameObject* hips = Make("hips", {0, 5, 0}, &walker->transform());
    Sphere(hips, 0.3f);
    Log(hips);
    walker->transform().SetPosition({0, 0.5f, 0});
    Step();
    EXPECT_THAT(TakeEvents(),
                UnorderedElementsAre("zone:enter:hips", "hips:enter:zone", "walker:enter:zone"));
}

TEST_F(TriggerTest, ScalingTheZoneAtRunTimeReachesFurther) {
    customer->transform().SetPosition({-2.0f, 0, 0});
    world.Advance(0.1);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    zone->transform().localScale = {2, 2, 2};  // now reaches x = -2
    world.Advance(0.1);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:enter:customer", "customer:enter:zone"));
    zone->transform().localScale = {1, 1, 1};
    world.Advance(0.1);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:exit:customer", "customer:exit:zone"));
}

TEST_F(TriggerTest, TriggerCarriedByAFallingBodyMeetsStaticCollidersButNotItsOwnBody) {
    GameObject* floor = Make("floor", {0, -5.5f, 0});
    Box(floor, {10, 1, 10});
    Log(floor);
    GameObject* item = Make("item", {0, -3, 0});
    Sphere(item, 0.2f);
    Body(item);
    Log(item);
    GameObject* sensor = Make("sensor", {0, -3, 0}, &item->transform());
    Sphere(sensor, 0.6f, true);  // encloses the item's own sphere
    Log(sensor);
    world.Advance(1.5);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("floor:enter:sensor", "sensor:enter:floor",
                                                   "item:enter:floor", "item:hit:floor", "floor:hit:item"));
    EXPECT_NEAR(item->transform().position().y, -4.8f, 0.03f) << "the sensor does not hold the item up";
    EXPECT_NEAR(sensor->transform().position().y, -4.8f, 0.03f);
}

TEST_F(TriggerTest, TwoCollidersWithoutBodiesNeverMeet) {
    GameObject* post = Make("post", {5, 0, 0});
    Box(post, {1, 1, 1});
    Log(post);
    post->transform().SetPosition({0, 0, 0});  // a static collider moved into the zone
    world.Advance(0.5);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(TriggerTest, DynamicBodyFallingThroughATriggerPassesThroughIt) {
    GameObject* ball = Make("ball", {0, 3, 0});
    Sphere(ball, 0.25f);
    Body(ball);
    Log(ball);
    world.Advance(1.0);
    EXPECT_LT(ball->transform().position().y, -1.5f) << "triggers do not stop bodies";
    EXPECT_THAT(TakeEvents(),
                ElementsAre("zone:enter:ball", "ball:enter:zone", "zone:exit:ball", "ball:exit:zone"));
}

// Rule: an object switched off or destroyed inside a trigger is not reported as leaving it.
TEST_F(TriggerTest, DeactivatedInsideSendsNoExitAndReactivatedInsideEntersAgain) {
    WalkTo(0, 30);
    TakeEvents();
    customer->SetActive(false);
    world.Advance(0.5);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    customer->SetActive(true);
    world.Advance(0.1);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:enter:customer", "customer:enter:zone"));
}

TEST_F(TriggerTest, DisabledColliderLeavesSilentlyAndIsNotSeen) {
    WalkTo(0, 30);
    TakeEvents();
    auto* collider = customer->GetComponent<SphereCollider>();
    collider->SetEnabled(false);
    WalkTo(5, 30);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    collider->SetEnabled(true);
    WalkTo(0, 30);
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:enter:customer", "customer:enter:zone"));
}

TEST_F(TriggerTest, DestroyingABodyInsideIsCleanAndSendsNoExit) {
    WalkTo(0, 30);
    TakeEvents();
    world.Destroy(customer);
    world.Advance(0.5);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    // The zone still works for the next one.
    GameObject* next = Make("next", {0, 0, 0});
    Sphere(next, 0.5f);
    Body(next, true);
    world.Advance(0.1);
    EXPECT_THAT(TakeEvents(), ElementsAre("zone:enter:next"));
    next->transform().SetPosition({5, 0, 0});
    world.Advance(0.1);
    EXPECT_THAT(TakeEvents(), ElementsAre("zone:exit:next"));
}

TEST_F(TriggerTest, DestroyingOnlyTheBodyComponentLeavesAStaticCollider) {
    WalkTo(0, 30);
    TakeEvents();
    world.Destroy(body);
    world.Advance(0.5);
    // Without a body on either side the overlap no longer counts, and it ends like a walk out.
    EXPECT_THAT(TakeEvents(), UnorderedElementsAre("zone:exit:customer", "customer:exit:zone"));
}

// Handlers that remove things while callbacks are being delivered.
class Bouncer : public Component {
public:
    enum class Act { Destroy, Deactivate, DestroyNow };
    explicit Bouncer(Act a) : act(a) {}
    void OnTriggerEnter(Collider* other) override {
        ++entered;
        GameObject* go =
            other->attachedRigidbody() ? other->attachedRigidbody()->gameObject() : other->gameObject();
        switch (act) {
            case Act::Destroy:
                world().Destroy(go);
                break;
            case Act::Deactivate:
                go->SetActive(false);
                break;
            case Act::DestroyNow:
                world().DestroyImmediate(go);
                break;
        }
    }
    void OnTriggerExit(Collider*) override { ++exited; }
    Act act;
    int entered = 0;
    int exited = 0;
};

TEST_F(TriggerTest, HandlersMayRemoveWhatEnteredWhileCallbacksRun) {
    for (Bouncer::Act act : {Bouncer::Act::Destroy, Bouncer::Act::Deactivate, Bouncer::Act::DestroyNow}) {
        World w;
        auto* ps = w.AddSystem<PhysicsSystem>();
        GameObject* door = w.CreateObject("door");
        door->AddComponent<BoxCollider>()->isTrigger = true;
        auto* bouncer = door->AddComponent<Bouncer>(act);
        // Two customers arrive in the same step; the second one's callbacks must survive the first's.
        for (float z : {0.2f, -0.2f}) {
            GameObject* c = w.CreateObject("c");
            c->transform().SetPosition({0, 0, z});
            c->AddComponent<SphereCollider>()->radius = 0.1f;
            c->AddComponent<Rigidbody>()->isKinematic = true;
        }
        ps->FixedStep(w, 0.02f);
        EXPECT_EQ(bouncer->entered, 2) << int(act);
        w.Advance(0.5);
        EXPECT_EQ(bouncer->entered, 2) << int(act);
        EXPECT_EQ(bouncer->exited, 0) << int(act);
    }
}

}  // namespace
}  // namespace vr::physicstest
