// The first-person rig on a headless world: walking along the facing, walls, looking, jumping.
#include "platform/input/first_person_controller.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/player_prefs.h"

namespace vr {
namespace {

// Builds a capsule-shaped player with a child camera in a world without a floor or walls; tests
// add what they need. The raw pointers refer to things living in the world, so they are valid only
// as long as it is.
class RigTest : public ::testing::Test {
protected:
    RigTest() {
        // Preferences are static, so values left by another test are cleared before the controller
        // starts.
        PlayerPrefs::Use(nullptr);
        PlayerPrefs::DeleteAll();
        world.random.Seed(3);
        world.AddSystem<PhysicsSystem>();
        input = &world.AddSystem<InputSystem>()->state;
        rig = world.CreateObject("Player");
        rig->layer = 11;
        rig->transform().SetPosition({0, 0, 0});
        rig->transform().SetRotation(Euler(0, 180, 0));  // faces -Z
        auto* capsule = rig->AddComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        // Half the height, which puts the capsule's bottom at the object's origin. That is why
        // Feet can simply return the position.
        capsule->center = {0, 0.9f, 0};
        camera = world.CreateObject("Main Camera", &rig->transform());
        camera->transform().localPosition = {0, 1.6f, 0};
        fpc = rig->AddComponent<FirstPersonController>();
        // Every layer but the rig's own 11, so that its own capsule does not block it.
        fpc->collisionMask = static_cast<int>(~(1u << 11));
        fpc->moveSpeed = 3;
        // Must follow the setup above, so that the controller starts with its camera, mask and
        // speed in place.
        world.Step();  // Start
    }
    ~RigTest() override { PlayerPrefs::Use(nullptr); }

    // Presses the keys together, runs the clock, then releases them, so that no key leaks into the
    // next call.
    void Hold(std::initializer_list<SDL_Scancode> keys, double seconds) {
        for (auto k : keys) input->SetKey(k, true);
        world.Advance(seconds);
        for (auto k : keys) input->SetKey(k, false);
    }
    GameObject* Wall(Vec3 centre, Vec3 size) {
        GameObject* go = world.CreateObject("Wall");
        // Layer 12 lies inside the fixture's mask, so walls block unless a test changes the layer
        // or the mask.
        go->layer = 12;
        go->transform().SetPosition(centre);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    Vec3 Feet() const { return rig->transform().position(); }

    World world;
    InputState* input = nullptr;
    GameObject* rig = nullptr;
    GameObject* camera = nullptr;
    FirstPersonController* fpc = nullptr;
};

TEST_F(RigTest, KeysMoveAlongTheFacingAtTheAuthoredSpeed) {
    // Facing -Z, the guard's right hand points to -X.
    struct Case {
        SDL_Scancode key;
        Vec3 direction;
    } cases[] = {{SDL_SCANCODE_W, {0, 0, -1}},
                 {SDL_SCANCODE_S, {0, 0, 1}},
                 {SDL_SCANCODE_A, {1, 0, 0}},
                 {SDL_SCANCODE_D, {-1, 0, 0}},
                 {SDL_SCANCODE_UP, {0, 0, -1}}};
    for (const Case& c : cases) {
        // Each case starts from the origin; the facing is left as it is, since walking does not
        // turn the rig.
        rig->transform().SetPosition({0, 0, 0});
        Vec3 before = Feet();
        Hold({c.key}, 1.0);
        Vec3 moved = Feet() - before;
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        // The tolerance is one 0.02-second frame of walking at speed 3.
        EXPECT_NEAR(moved.x, 3 * c.direction.x, 0.06f);
        EXPECT_NEAR(moved.z, 3 * c.direction.z, 0.06f);
        EXPECT_FLOAT_EQ(moved.y, 0);
    }
}

TEST_F(RigTest, DiagonalIsNoFasterAndFollowsTheTurnedRig) {
    rig->transform().SetRotation(Euler(0, 90, 0));  // faces +X
    Hold({SDL_SCANCODE_W, SDL_SCANCODE_D}, 1.0);
    Vec3 p = Feet();
    // The combined input is brought back to length 1: about 2.12 on each axis for a total of 3,
    // where plain addition would give 4.24.
    EXPECT_NEAR(glm::length(Vec2(p.x, p.z)), 3, 0.06f);
    EXPECT_GT(p.x, 2);   // forward is +X
    EXPECT_LT(p.z, -2);  // right of +X is -Z
}

TEST_F(RigTest, CannotWalkThroughAStaticBoxAndSlidesAlongIt) {
    Wall({0, 1, -2}, {6, 2, 0.5f});  // front face at z = -1.75
    Hold({SDL_SCANCODE_W}, 2.0);
    // The capsule's radius keeps its centre 0.3 off the face, at about z = -1.45. Without the wall
    // two seconds would reach -6.
    EXPECT_GT(Feet().z, -1.75f + 0.3f - 0.01f);
    EXPECT_LT(Feet().z, -1.75f + 0.3f + 0.05f);  // it did reach the wall

    // Pressed into the wall at an angle, the rig slides sideways along it.
    float z = Feet().z;
    Hold({SDL_SCANCODE_W, SDL_SCANCODE_D}, 0.5);
    EXPECT_LT(Feet().x, -0.5f);
    EXPECT_NEAR(Feet().z, z, 0.02f);
}

TEST_F(RigTest, CornerOfTwoWallsHoldsAtBoth) {
    Wall({0, 1, -2}, {6, 2, 0.5f});     // ahead
    Wall({-1.5f, 1, 0}, {0.5f, 2, 6});  // to the right (-X): inner face at x = -1.25
    // Pushes into both walls at once; being moved out of one must not carry the rig through the
    // other.
    Hold({SDL_SCANCODE_W, SDL_SCANCODE_D}, 3.0);
    EXPECT_GT(Feet().z, -1.75f + 0.29f);
    EXPECT_GT(Feet().x, -1.25f - 0.29f);
}

TEST_F(RigTest, LayersOutsideTheMaskDoNotBlock) {
    Wall({0, 1, -2}, {6, 2, 0.5f})->layer = 9;
    fpc->collisionMask = static_cast<int>(1u << 12);
    Hold({SDL_SCANCODE_W}, 2.0);
    // A free walk covers 6 units in two seconds, far past the -1.45 where a blocking wall would
    // stop it.
    EXPECT_LT(Feet().z, -5.5f);
}

TEST_F(RigTest, MouseTurnsTheRigAndTiltsOnlyTheCamera) {
    // The starting turn of 180 reads as a yaw of -180, and 100 pixels add 12 degrees, giving -168.
    input->AddMouseDelta({100, 0});
    world.Step();
    // 0.12 degrees a pixel at 100 %.
    EXPECT_NEAR(fpc->yaw(), -168, 0.01f);
    EXPECT_NEAR(fpc->pitch(), 0, 0.01f);
    // The delta is consumed by the frame that read it.
    world.Step();
    EXPECT_NEAR(fpc->yaw(), -168, 0.01f);

    input->AddMouseDelta({0, 50});  // down the screen looks down
    world.Step();
    EXPECT_NEAR(fpc->pitch(), 6, 0.01f);
    EXPECT_NEAR(fpc->yaw(), -168, 0.01f);
}

TEST_F(RigTest, LookClampsThePitchBothWays) {
    // 5000 pixels would be 600 degrees, so the limit of 80 has to cut in within a single frame.
    input->AddMouseDelta({0, 5000});
    world.Step();
    EXPECT_NEAR(fpc->pitch(), 80, 0.01f);
    input->AddMouseDelta({0, 50});
    world.Step();
    EXPECT_NEAR(fpc->pitch(), 80, 0.01f);
    input->AddMouseDelta({0, -20000});
    world.Step();
    EXPECT_NEAR(fpc->pitch(), -80, 0.01f);
}

TEST_F(RigTest, SensitivityScaleAndInvertYTurnTheMouseLook) {
    fpc->sensitivityScale = 0.5f;
    fpc->invertY = true;
    input->AddMouseDelta({100, 50});
    world.Step();
    // 100 pixels at half scale turn 6 degrees from -180. The 50 down would tilt 3 degrees, and
    // invertY flips only that sign.
    EXPECT_NEAR(fpc->yaw(), -174, 0.01f);
    EXPECT_NEAR(fpc->pitch(), -3, 0.01f);
}

TEST_F(RigTest, JumpRisesAndLandsBackOnTheStreet) {
    input->SetKey(SDL_SCANCODE_SPACE, true);
    world.Step();
    input->SetKey(SDL_SCANCODE_SPACE, false);
    world.Advance(0.2);
    EXPECT_GT(Feet().y, 0.4f);
    EXPECT_FALSE(fpc->grounded());
    // Holding Space in the air does not jump again.
    input->SetKey(SDL_SCANCODE_SPACE, true);
    world.Advance(1.0);
    // No collider lies below, so the rig lands on a ground level of y = 0. Space is still held
    // here, and holding it has not started another jump.
    EXPECT_FLOAT_EQ(Feet().y, 0);
    EXPECT_TRUE(fpc->grounded());
}

TEST_F(RigTest, StandsOnAColliderBelowAndNothingMovesWhilePaused) {
    // The box already lies under the starting point, reaching from z = -3 to 1, so the rig is
    // lifted to its top at -0.5 + 0.6.
    Wall({0, -0.5f, -1}, {4, 1.2f, 4});  // top at 0.1: a step up
    Hold({SDL_SCANCODE_W}, 0.3);
    EXPECT_NEAR(Feet().y, 0.1f, 1e-3f);

    // Frames still run at time scale 0, so the held key and the mouse movement reach the
    // controller and must both be ignored.
    world.time.timeScale = 0;
    Vec3 before = Feet();
    input->AddMouseDelta({100, 100});
    Hold({SDL_SCANCODE_W}, 0.5);
    EXPECT_EQ(Feet(), before);
    EXPECT_NEAR(fpc->yaw(), -180, 0.01f);
}

}  // namespace
}  // namespace vr
