// A ray cast again unchanged is answered from memory while nothing along it changed: whatever
// changed since, the answer must be the one a full cast gives now.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/layer_mask.h"
#include "tests/platform/physics/physics_fixture.h"

namespace vr::physicstest {
namespace {

// Rays along +Z from the origin, 0.2 m above the axis: a wall at 6 m, a box at 3 m, a crate parked
// 4 m to the side and a kinematic cart with a panel, also to the side.
class RayMemoTest : public PhysicsTest {
public:  // the change table reaches in
    using PhysicsTest::Box;
    using PhysicsTest::Make;
    GameObject* wall = Make("wall", {0, 0, 6});
    GameObject* box = Make("box", {0, 0, 3});
    GameObject* crate = Make("crate", {4, 0, 2});
    GameObject* cart = Make("cart", {-4, 0, 1.5f});
    GameObject* panel = Make("panel", {-4, 0, 1.5f}, &cart->transform());

    void SetUp() override {
        Box(wall, {4, 4, 0.5f});
        Box(box, {1, 1, 1});
        Box(crate, {1, 1, 1});
        Body(cart, true, false);
        Box(panel, {1, 1, 0.2f});
    }

    // What the remembered path answers, as "name@distance", or "miss".
    std::string Cast(uint32_t mask = kDefaultRaycastLayers) {
        RaycastHit hit;
        if (!physics->Raycast({0, 0.2f, 0}, {0, 0, 1}, hit, 20, mask)) return "miss";
        return Describe(hit);
    }
    // The same ray as a probe that may answer as of the last physics step.
    std::string Probe() {
        RaycastHit hit;
        if (!physics->RaycastRecent({0, 0.2f, 0}, {0, 0, 1}, hit, 20, kDefaultRaycastLayers)) return "miss";
        return Describe(hit);
    }
    // The same ray cast in full, never remembered.
    std::string Fresh(uint32_t mask = kDefaultRaycastLayers) {
        auto all = physics->RaycastAll({0, 0.2f, 0}, {0, 0, 1}, 20, mask);
        return all.empty() ? "miss" : Describe(all.front());
    }
    static std::string Describe(const RaycastHit& h) {
        return h.gameObject->name + "@" + std::to_string(int(std::lround(h.distance * 100)));
    }
};

struct Between {
    const char* name;
    std::function<void(RayMemoTest&)> change;
    const char* expected;
};

class RayMemoChanges : public RayMemoTest, public ::testing::WithParamInterface<Between> {};

TEST_P(RayMemoChanges, SecondCastSeesWhatAFullCastSees) {
    ASSERT_EQ(Cast(), "box@250");
    Step(2);
    ASSERT_EQ(Cast(), "box@250");  // answered from memory
    GetParam().change(*this);
    EXPECT_EQ(Cast(), GetParam().expected);
    EXPECT_EQ(Cast(), Fresh());
    Step();
    EXPECT_EQ(Cast(), Fresh()) << "after a step";
}

INSTANTIATE_TEST_SUITE_P(
    All, RayMemoChanges,
    ::testing::Values(
        Between{"CrateWalksIntoTheRay", [](RayMemoTest& fx) { fx.crate->transform().localPosition.x = 0; },
                "crate@150"},
        Between{"BoxWalksOut", [](RayMemoTest& fx) { fx.box->transform().localPosition.x = 3; }, "wall@575"},
        Between{"BoxComesCloser", [](RayMemoTest& fx) { fx.box->transform().localPosition.z = 1; }, "box@50"},
        Between{"CrateMovesBesideTheRay", [](RayMemoTest& fx) { fx.crate->transform().localPosition.z = 5; },
                "box@250"},
        Between{"CartDrivesItsPanelIn", [](RayMemoTest& fx) { fx.cart->transform().localPosition.x = 0; },
                "panel@140"},
        Between{"BoxSwitchedOff", [](RayMemoTest& fx) { fx.box->SetActive(false); }, "wall@575"},
        Between{"BoxColliderDisabled",
                [](RayMemoTest& fx) { fx.box->GetComponent<BoxCollider>()->SetEnabled(false); }, "wall@575"},
        Between{"BoxBecomesATrigger",
                [](RayMemoTest& fx) { fx.box->GetComponent<BoxCollider>()->isTrigger = true; }, "wall@575"},
        Between{"BoxOnALayerOutsideTheMask",
                [](RayMemoTest& fx) { fx.box->layer = LayerMask::NameToLayer("Ignore Raycast"); },
                "wall@575"},
        Between{"NewColliderInFront",
                [](RayMemoTest& fx) {
                    fx.Box(fx.Make("new", {0, 0, 1}), {1, 1, 0.2f});
                },
                "new@90"},
        Between{"BoxGrows", [](RayMemoTest& fx) { fx.box->GetComponent<BoxCollider>()->size.z = 3; },
                "box@150"}),
    [](const ::testing::TestParamInfo<Between>& p) { return std::string(p.param.name); });

TEST_F(RayMemoTest, BodyFallingIntoTheRayDuringStepsIsSeen) {
    GameObject* ball = Make("ball", {0, 3, 1});
    Sphere(ball, 0.3f);
    Body(ball);
    ASSERT_EQ(Cast(), "box@250");
    // Each frame the same ray, as a standing guard's aim is: the ball drops through it.
    bool seen = false;
    for (int i = 0; i < 60 && !seen; ++i) {
        Step();
        const std::string now = Cast();
        ASSERT_EQ(now, Fresh()) << "step " << i;
        seen = now.rfind("ball@", 0) == 0;
    }
    EXPECT_TRUE(seen);
}

TEST_F(RayMemoTest, MissesAreRememberedAndUndoneToo) {
    const uint32_t none = LayerMask::Bit(9);
    ASSERT_EQ(Cast(none), "miss");
    ASSERT_EQ(Cast(none), "miss");
    crate->layer = 9;
    crate->transform().localPosition.x = 0;
    EXPECT_EQ(Cast(none), "crate@150");
    crate->transform().localPosition.x = 4;
    EXPECT_EQ(Cast(none), "miss");
}

// A ray on other layers may leave Bullet behind; the next ray that can see the change catches up.
TEST_F(RayMemoTest, RayOnOtherLayersLeavesNothingBehindForTheNext) {
    const uint32_t tools = LayerMask::Bit(9);
    ASSERT_EQ(Cast(), "box@250");
    crate->transform().localPosition.x = 0;
    EXPECT_EQ(Cast(tools), "miss");
    EXPECT_EQ(Cast(), "crate@150");
    // A part on the ray's layer rides a body whose other part is not: moving the body moves it.
    GameObject* flag = Make("flag", {-4, 0, 1}, &cart->transform());
    flag->layer = 9;
    Box(flag, {1, 1, 0.2f});
    EXPECT_EQ(Cast(tools), "miss");
    cart->transform().localPosition.x = 0;
    EXPECT_EQ(Cast(tools), "flag@90");
    EXPECT_EQ(Cast(), "flag@90") << "the default mask sees every layer but Ignore Raycast";
    flag->layer = 0;
    EXPECT_EQ(Cast(tools), "miss");
}

TEST_F(RayMemoTest, ManyMovesFarFromTheRayKeepTheAnswerRight) {
    ASSERT_EQ(Cast(), "box@250");
    // More moves than the log keeps, then one onto the ray.
    for (int i = 0; i < 3000; ++i) {
        crate->transform().localPosition.y = float(i % 7);
        ASSERT_EQ(Cast(), "box@250") << i;
    }
    crate->transform().localPosition = {0, 0, 2};
    EXPECT_EQ(Cast(), "crate@150");
}

// Nearest hits found with the ray cut short agree with the full list, ties included.
TEST_F(RayMemoTest, NearestAgreesWithTheFullListOnEveryRay) {
    // Two boxes whose faces meet the ray at the same distance, and one that holds the origin.
    Box(Make("twinA", {0, 2, 3}), {1, 1, 1});
    Box(Make("twinB", {0, 2, 3}), {1, 1, 1});
    Box(Make("around", {0, -2, 0}), {1, 1, 1});
    const Vec3 origins[] = {{0, 0.2f, 0}, {0, 2, 0}, {0, -2, 0}, {0.4f, 0, -1}, {-4, 0, 0}};
    const Vec3 directions[] = {{0, 0, 1}, {0.1f, 0, 1}, {-0.7f, 0, 1}, {1, 0, 1}, {0, 0.3f, 1}, {1, 0, 0}};
    for (Vec3 o : origins) {
        for (Vec3 d : directions) {
            RaycastHit hit;
            auto all = physics->RaycastAll(o, d, 30);
            const bool found = physics->Raycast(o, d, hit, 30);
            ASSERT_EQ(found, !all.empty());
            if (!found) continue;
            EXPECT_EQ(hit.collider, all.front().collider);
            EXPECT_FLOAT_EQ(hit.distance, all.front().distance);
        }
    }
}

// A probe cast each frame may answer as of the last physics step: a change shows at the next step,
// or as soon as a frame has passed without one. Colliders added, removed or switched show at once.
TEST_P(RayMemoChanges, ARecentProbeSeesItByTheNextStep) {
    Step();
    ASSERT_EQ(Probe(), "box@250");
    GetParam().change(*this);
    Step();
    EXPECT_EQ(Probe(), GetParam().expected);
    EXPECT_EQ(Probe(), Fresh());
}

TEST_F(RayMemoTest, ARecentProbeLagsAMoveByAStepAtMost) {
    Step();
    ASSERT_EQ(Probe(), "box@250");
    crate->transform().localPosition.x = 0;
    EXPECT_EQ(Probe(), "box@250") << "as of the last step";
    Step();
    EXPECT_EQ(Probe(), "crate@150");
    crate->transform().localPosition.x = 4;
    EXPECT_EQ(Cast(), "box@250") << "a plain ray brings Bullet up to date first";
    EXPECT_EQ(Probe(), "box@250");
    crate->transform().localPosition.x = 0;
    world.time.frameCount += 1;
    EXPECT_EQ(Probe(), "box@250") << "the step of the frame before still counts";
    world.time.frameCount += 1;
    EXPECT_EQ(Probe(), "crate@150") << "physics paused for a frame does not leave it behind";
}

TEST_F(RayMemoTest, ARecentProbeSeesCollidersAddedOrSwitchedAtOnce) {
    struct Switch {
        std::function<void()> change;
        const char* expected;
    };
    const Switch switches[] = {
        {[this] {
             Box(Make("plank", {0, 0, 1}), {1, 1, 0.2f});
         },
         "plank@90"},
        {[this] { world.Find("plank")->GetComponent<BoxCollider>()->SetEnabled(false); }, "box@250"},
        {[this] { box->SetActive(false); }, "wall@575"},
    };
    for (const Switch& s : switches) {
        Step();
        Probe();
        s.change();
        EXPECT_EQ(Probe(), s.expected);
        EXPECT_EQ(Probe(), Fresh());
    }
}

// Loose colliders sleep between moves; one moved onto a resting body must still meet it.
TEST_F(RayMemoTest, LooseTriggerMovedOntoASleepingBodyEntersAndLeaves) {
    GameObject* floor = Make("floor", {0, -0.5f, 10});
    Box(floor, {4, 1, 4});
    GameObject* ball = Make("ball", {0, 0.3f, 10});
    Sphere(ball, 0.3f);
    Rigidbody* rb = Body(ball);
    Log(ball);
    Step(300);
    ASSERT_TRUE(rb->IsSleeping());
    GameObject* zone = Make("zone", {0, 0, 14});
    Box(zone, {1, 1, 1}, true);
    Step(5);
    TakeEvents();
    zone->transform().localPosition.z = 10;
    Step(3);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"ball:enter:zone"}));
    zone->transform().localPosition.z = 14;
    Step(3);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"ball:exit:zone"}));
}

}  // namespace
}  // namespace vr::physicstest
