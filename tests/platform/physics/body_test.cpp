// Bodies: gravity, forces, constraints, kinematic following, shapes and scale.
#include <gmock/gmock.h>

#include "tests/platform/physics/physics_fixture.h"

namespace vr::physicstest {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FallsUnderGravityOnGameTime) {
    GameObject* ball = Make("ball", {0, 100, 0});
    Sphere(ball, 0.5f);
    Rigidbody* rb = Body(ball);
    world.Advance(1.0);  // 50 physics steps of 0.02 s
    const float g = 9.81f;
    // With velocity first, the drop is 9.81 * 0.02² * (1 + 2 + ... + 50) = 5.00 m against the
    // formula's 4.905 m. The 3 % tolerance, 0.147 m, leaves room for that.
    float fallen = 100 - ball->transform().position().y;
    // Bullet integrates velocity first, so it falls one step's worth (2 %) further than the formula.
    EXPECT_NEAR(fallen, 0.5f * g * 1.0f, 0.5f * g * 0.03f);
    EXPECT_NEAR(rb->velocity().y, -g * 1.0f, 0.01f);
    EXPECT_NEAR(ball->transform().position().x, 0, 1e-5);
}

TEST_F(BodyTest, TimeScaleSlowsTheFall) {
    GameObject* ball = Make("ball", {0, 100, 0});
    Sphere(ball, 0.5f);
    Rigidbody* rb = Body(ball);
    world.time.timeScale = 0.5f;
    // Half speed turns this second into 0.5 s of game time, so gravity adds up to 4.905 m/s
    // instead of 9.81.
    world.Advance(1.0);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.01f);
}

struct ConstraintCase {
    RigidbodyConstraints constraints;
    bool falls;
};

TEST_F(BodyTest, ConstraintsDecideWhetherGravityMovesIt) {
    const ConstraintCase cases[] = {
        {RigidbodyConstraints::None, true},
        {RigidbodyConstraints::FreezeRotation, true},
        {RigidbodyConstraints::FreezePosition, false},
        {RigidbodyConstraints::FreezeAll, false},
    };
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The boxes are 1 m wide and stand 5 m apart, so they never touch and one world serves all
        // cases.
        GameObject* go = Make("b" + std::to_string(i), {float(i) * 5, 10, 0});
        Box(go, {1, 1, 1});
        bodies.push_back(Body(go));
        // Set after the component exists, so the body has to take up constraints that change
        // later.
        bodies.back()->constraints = cases[i].constraints;
    }
    // Free fall covers about 1.27 m in this time, which puts a falling body near 8.7, clearly
    // under the limit of 9.
    world.Advance(0.5);
    for (size_t i = 0; i < std::size(cases); ++i) {
        float y = bodies[i]->transform()->position().y;
        if (cases[i].falls)
            EXPECT_LT(y, 9.0f) << "case " << i;
        else
            EXPECT_FLOAT_EQ(y, 10.0f) << "case " << i;
    }
}

TEST_F(BodyTest, FreezingAFallingBodyStopsIt) {
    GameObject* go = Make("item", {0, 10, 0});
    Box(go, {1, 1, 1});
    Rigidbody* rb = Body(go);
    world.Advance(0.5);
    // The body is moving at about 4.9 m/s here. Freezing has to drop that speed, not just hide it,
    // or it would come back on release.
    rb->constraints = RigidbodyConstraints::FreezeAll;
    rb->useGravity = false;
    float y = go->transform().position().y;
    world.Advance(0.5);
    EXPECT_FLOAT_EQ(go->transform().position().y, y);
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0));
    rb->constraints = RigidbodyConstraints::None;
    rb->useGravity = true;
    world.Advance(0.5);
    EXPECT_LT(go->transform().position().y, y - 0.5f) << "released, it falls again";
}

// One row per force mode. needsStep separates the modes that change the velocity at once from
// those that gather until the next physics step.
struct ForceCase {
    ForceMode mode;
    Vec3 force;
    bool needsStep;
    Vec3 expected;  // velocity of a 2 kg body
};

TEST_F(BodyTest, ForceModesChangeVelocityByMassAndTime) {
    const float dt = 0.02f;
    // Impulse divides by mass: 10 / 2 = 5. VelocityChange ignores mass: 3 stays 3. Force divides
    // by mass and acts for one step: 100 / 2 * 0.02 = 1. Acceleration ignores mass but needs the
    // step: 50 * 0.02 = 1.
    const ForceCase cases[] = {
        {ForceMode::Impulse, {10, 0, 0}, false, {5, 0, 0}},
        {ForceMode::VelocityChange, {0, 0, 3}, false, {0, 0, 3}},
        {ForceMode::Force, {100, 0, 0}, true, {100 / 2.0f * dt, 0, 0}},
        {ForceMode::Acceleration, {0, 50, 0}, true, {0, 50 * dt, 0}},
    };
    for (const ForceCase& c : cases) {
        // A new world for each case, so no body or leftover speed reaches the next one.
        World w;
        auto* ps = w.AddSystem<PhysicsSystem>();
        GameObject* go = w.CreateObject("b");
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        rb->AddForce(c.force, c.mode);
        if (c.needsStep) {
            EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0)) << "a force acts over the step";
            ps->FixedStep(w, dt);
        }
        Vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4) << int(c.mode);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4) << int(c.mode);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4) << int(c.mode);
    }
}

TEST_F(BodyTest, ImpulseMovesTheTransformAtImpulseOverMass) {
    GameObject* go = Make("item", {0, 0, 0});
    Sphere(go, 0.25f);
    Rigidbody* rb = Body(go, false, false);
    rb->mass = 4;
    rb->AddForce({0, 0, 8}, ForceMode::Impulse);
    // 8 / 4 = 2 m/s, held for 50 steps of 0.02 s, makes 2 m. Gravity is off, so the impulse is the
    // only thing that moves it.
    Step(50);
    EXPECT_NEAR(go->transform().position().z, 2.0f, 1e-3);
}

TEST_F(BodyTest, KinematicAndFrozenBodiesIgnoreForces) {
    GameObject* k = Make("k", {0, 0, 0});
    Sphere(k, 0.5f);
    Rigidbody* kinematic = Body(k, true);
    GameObject* f = Make("f", {5, 0, 0});
    Sphere(f, 0.5f);
    Rigidbody* frozen = Body(f);
    frozen->constraints = RigidbodyConstraints::FreezeAll;
    for (Rigidbody* rb : {kinematic, frozen}) {
        rb->AddForce({10, 0, 0}, ForceMode::Impulse);
        // The centre is 1 m away with a radius of 5, so an ordinary body would be pushed by this.
        rb->AddExplosionForce(100, rb->transform()->position() + Vec3(1, 0, 0), 5);
    }
    // The explosion uses the default mode, which acts over a step, so a wrongly accepted push
    // would show only after stepping.
    Step(10);
    EXPECT_EQ(k->transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(f->transform().position(), Vec3(5, 0, 0));
}

TEST_F(BodyTest, ExplosionPushesAwayFadingWithDistanceAndNotBeyondRadius) {
    const Vec3 centre{0, 0, 0};
    struct Case {
        Vec3 at;
    };
    std::vector<Rigidbody*> bodies;
    // Distances of 2, 4 and 6 m against a radius of 5: 1000 * (1 - 2/5) = 600, 1000 * (1 - 4/5) =
    // 200, and nothing for the last. Distance runs to the body's position, not to the sphere's
    // surface, which would give 700 for the first.
    for (Vec3 at : {Vec3(2, 0, 0), Vec3(0, 0, -4), Vec3(6, 0, 0)}) {
        GameObject* go = Make("b", at);
        Sphere(go, 0.5f);
        bodies.push_back(Body(go, false, false));
        // Impulse mode changes the velocity at once, so the results can be read without a step.
        bodies.back()->AddExplosionForce(1000, centre, 5, 0, ForceMode::Impulse);
    }
    Vec3 near = bodies[0]->velocity(), far = bodies[1]->velocity(), outside = bodies[2]->velocity();
    EXPECT_GT(near.x, 0);
    EXPECT_NEAR(near.y, 0, 1e-5);
    EXPECT_LT(far.z, 0);
    EXPECT_GT(glm::length(near), glm::length(far)) << "nearer bodies are pushed harder";
    EXPECT_NEAR(glm::length(near), 1000 * (1 - 2 / 5.0f), 1e-2) << "linear fall-off, mass 1";
    EXPECT_EQ(outside, Vec3(0, 0, 0));
}

TEST_F(BodyTest, ExplosionAtTheBodyItselfBouncesItBack) {
    GameObject* go = Make("item", {0, 0, 0});
    Sphere(go, 0.2f);
    Rigidbody* rb = Body(go, false, false);
    rb->SetVelocity({0, 0, 6});
    // With the centre on the body there is no direction from one to the other, so the push goes
    // against the motion. At distance 0 it has full strength: 200 * 0.02 = 4 m/s off the 6,
    // leaving 2.
    rb->AddExplosionForce(200, go->transform().position(), 5);
    Step();
    EXPECT_LT(rb->velocity().z, 6.0f);
    EXPECT_NEAR(rb->velocity().z, 6.0f - 200 * 0.02f, 1e-3);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    GameObject* pusher = Make("pusher", {-2, 0, 0});
    Box(pusher, {1, 1, 1});
    Body(pusher, true);
    GameObject* crate = Make("crate", {0, 0, 0});
    Box(crate, {1, 1, 1});
    Body(crate, false, false);
    for (int i = 1; i <= 50; ++i) {
        // Worked out from i instead of added up, so rounding errors don't pile up and the last
        // position is -2 + 50 * 0.04 = 0. The exact check below depends on it, since a float
        // comparison near zero has almost no tolerance.
        pusher->transform().SetPosition({-2 + i * 0.04f, 0, 0});  // as a tween would, 2 m/s
        Step();
    }
    EXPECT_FLOAT_EQ(pusher->transform().position().x, 0.0f) << "kinematic bodies stay where they are put";
    // The pusher ends with its front face at 0.5, so a crate of half width 0.5 must be near 1.0 or
    // beyond.
    EXPECT_GT(crate->transform().position().x, 0.5f) << "the crate was shoved along";
}

TEST_F(BodyTest, KinematicBodyThatStoodStillHasNoSpeedAndPushesAgainOnceMoved) {
    GameObject* pusher = Make("pusher", {-2, 0, 0});
    Box(pusher, {1, 1, 1});
    Rigidbody* kinematic = Body(pusher, true);
    // Moves the transform before every step, since a kinematic body's speed comes from how far it
    // was moved: 0.04 m in 0.02 s is 2 m/s.
    auto walk = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            pusher->transform().SetPosition(pusher->transform().position() + Vec3{0.04f, 0, 0});
            Step();
        }
    };
    walk(2);
    EXPECT_NEAR(kinematic->velocity().x, 2.0f, 1e-3) << "alone in the world, as with company";
    // One step without a move is enough to bring the speed back to zero; a stale 2 m/s would go on
    // pushing whatever touches it.
    Step();
    EXPECT_EQ(kinematic->velocity(), Vec3(0, 0, 0));
    GameObject* crate = Make("crate", {0, 0, 0});
    Box(crate, {1, 1, 1});
    Rigidbody* rb = Body(crate, false, false);
    // The pusher's front face is at -1.1 and the crate's near face at -0.5, so the crate is still
    // untouched when it goes to sleep.
    walk(8);  // to x = -1.6: still a gap to the crate
    EXPECT_NEAR(kinematic->velocity().x, 2.0f, 1e-3) << "the speed it was moved at";
    Step(200);  // long enough for the crate to fall asleep beside it
    EXPECT_EQ(kinematic->velocity(), Vec3(0, 0, 0));
    EXPECT_EQ(kinematic->angularVelocity(), Vec3(0, 0, 0));
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_EQ(crate->transform().position().x, 0.0f);
    // The pusher's front face reaches 0.3, so the crate has to be pushed to about 0.8. A sleeping
    // crate that wasn't woken would stay at 0 with the pusher inside it.
    walk(35);  // to x = -0.2, well into where the crate stood
    EXPECT_NEAR(kinematic->velocity().x, 2.0f, 1e-3);
    EXPECT_FALSE(rb->IsSleeping()) << "moving again wakes what it meets";
    EXPECT_GT(crate->transform().position().x, 0.5f) << "the crate was shoved along";
}

TEST_F(BodyTest, SettingADynamicBodysTransformTeleportsIt) {
    GameObject* go = Make("ball", {0, 50, 0});
    Sphere(go, 0.5f);
    Rigidbody* rb = Body(go);
    Step(10);
    go->transform().SetPosition({3, 20, 0});
    // Read after the teleport and before the step, so it shows the speed the move has to leave
    // alone.
    Vec3 v = rb->velocity();
    Step();
    EXPECT_NEAR(go->transform().position().x, 3, 1e-4);
    // Velocity changes first, then position: after 10 steps v is -1.96, the next step makes it
    // -2.16, and y becomes about 19.957.
    EXPECT_NEAR(go->transform().position().y, 20 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-3) << "keeps its speed";
}

TEST_F(BodyTest, TurningADynamicBodysTransformTurnsTheBody) {
    GameObject* go = Make("plank", {0, 0, 0});
    Box(go, {4, 0.2f, 0.2f});
    Rigidbody* rb = Body(go, false, false);
    // Holds the plank in place but leaves rotation free, so the turn set below is the only change.
    rb->constraints = RigidbodyConstraints::FreezePosition;
    Step();
    go->transform().SetRotation(Euler(0, 0.2f, 0));  // a small turn still counts
    Step();
    EXPECT_NEAR(AngleBetween(go->transform().rotation(), Euler(0, 0.2f, 0)), 0, 1e-3);
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({2, 0, -5}, {0, 0, 1}, hit));
    // The turned face lies at -2 * sin(0.2°) - 0.1 = -0.107. A shape left unturned would be hit at
    // -0.100, outside the tolerance of 0.002.
    EXPECT_NEAR(hit.point.z, -2 * std::sin(glm::radians(0.2f)) - 0.1f, 2e-3) << "the shape turned too";
}

TEST_F(BodyTest, SwitchingKinematicOffLetsItFall) {
    GameObject* go = Make("item", {0, 5, 0});
    Box(go, {0.2f, 0.2f, 0.2f});
    Rigidbody* rb = Body(go, true);
    world.Advance(0.5);
    EXPECT_FLOAT_EQ(go->transform().position().y, 5.0f);
    rb->isKinematic = false;
    // Gravity was on from the start but had no effect while kinematic. Falling from rest for half
    // a second gives about 1.27 m, so y ends near 3.7.
    world.Advance(0.5);
    EXPECT_LT(go->transform().position().y, 4.0f);
}

TEST_F(BodyTest, ScaledStaticBoxIsWhereItsScaleSaysAndChildCollidersJoinTheirBody) {
    // A 1x1x1 box scaled to a 10x2x10 slab; its top is at y = 1.
    GameObject* floor = Make("floor", {0, 0, 0});
    floor->transform().localScale = {10, 2, 10};
    Box(floor, {1, 1, 1});
    // The body has no collider of its own; its child's sphere sits 1 m below the body's origin.
    GameObject* body = Make("body", {0, 4, 0});
    Rigidbody* rb = Body(body);
    // Without this the body could topple over its single sphere, and the foot would no longer be
    // straight below it.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    // Make takes a world position even under a parent, so y = 3 is 1 m below the body at 4.
    GameObject* foot = Make("foot", {0, 3, 0}, &body->transform());
    Sphere(foot, 0.5f);
    world.Advance(3.0);
    // Slab top at 1 plus the radius of 0.5 gives 1.5 for the foot, and the body rides 1 m above it
    // at 2.5.
    EXPECT_NEAR(foot->transform().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(body->transform().position().y, 2.5f, 0.03f);
    EXPECT_TRUE(rb->IsSleeping() || std::abs(rb->velocity().y) < 0.05f);
}

TEST_F(BodyTest, SleepAndWakeUp) {
    GameObject* go = Make("b", {0, 10, 0});
    Sphere(go, 0.5f);
    Rigidbody* rb = Body(go);
    // Called before the first step, so the request has to hold for a body the simulation hasn't
    // moved yet. Awake, it would drop about 0.2 m in the 10 steps.
    rb->Sleep();
    Step(10);
    EXPECT_FLOAT_EQ(go->transform().position().y, 10.0f) << "asleep from the start";
    rb->WakeUp();
    Step(10);
    float y = go->transform().position().y;
    EXPECT_LT(y, 10.0f);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0));
    Step(10);
    EXPECT_FLOAT_EQ(go->transform().position().y, y) << "asleep in mid-air";
}

TEST_F(BodyTest, BodiesMadeBeforeTheSystemAreAdopted) {
    // A world of its own, because the fixture's world already has its physics system. Here the
    // collider and body come first, and the system added later has to find them.
    World w;
    GameObject* go = w.CreateObject("early");
    go->transform().SetPosition({0, 10, 0});
    go->AddComponent<SphereCollider>();
    go->AddComponent<Rigidbody>();
    w.AddSystem<PhysicsSystem>();
    w.Advance(0.5);
    EXPECT_LT(go->transform().position().y, 9.0f);
}

}  // namespace
}  // namespace vr::physicstest
