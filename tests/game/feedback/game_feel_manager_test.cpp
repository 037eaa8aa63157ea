// Camera shake, guided move and slow motion, on a small authored scene of a rig, its camera and a target.
#include "game/feedback/game_feel_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/world/game_world.h"
#include "platform/scene/scene_manager.h"

namespace vr::game {
namespace {

// Runs GameFeelManager on a scene written as JSON, where a turned rig carries the camera and a
// door stands as the target. The fixture loads it, keeps pointers into it and runs one frame
// before a test starts. Tests then call the manager, advance the world by real seconds and read
// the transforms or the time scale. Checks sit just before and just after the expected moments.
const char* kScene = R"({"name": "FeelTest", "objects": [
  {"name": "Rig", "position": [0, 0, -2.65], "rotation": [0, 180, 0], "children": [
    {"name": "Eyes", "position": [0, 1.6, 0]}
  ]},
  {"name": "Door", "position": [-3, 0, -8]},
  {"name": "Feel", "components": [{"type": "GameFeelManager", "playerCamera": "Rig/Eyes", "player": "Rig",
                                   "targetToLookAt": "Door"}]}
]})";

// Must match the door's position in kScene. It is kept apart because one test moves the door and
// still expects the old place.
constexpr Vec3 kDoor{-3, 0, -8};

class GameFeelTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadResult loaded = SceneManager::Of(world)->LoadSceneFromString(kScene, "feel_test.json");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        ASSERT_TRUE(GameFeelManager::instance);
        feel = GameFeelManager::instance.Get();
        eyes = &world.Find("Rig/Eyes")->transform();
        rig = &world.Find("Rig")->transform();
        world.Step();
    }
    // The largest offset of the camera from its rest position over `seconds`.
    float LargestOffset(double seconds) {
        // Takes the largest offset on a single axis, not the distance, because the shake's
        // strength is checked per axis. It steps 60 frames a second, so 2.0 s is 120 frames.
        float largest = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world.Step();
            Vec3 d = eyes->localPosition - rest;
            largest = std::max({largest, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
        }
        return largest;
    }

    GameWorld world;
    GameFeelManager* feel = nullptr;
    Transform* eyes = nullptr;
    Transform* rig = nullptr;
    // The eyes' local position in kScene. A test may move it to measure from another starting
    // point.
    Vec3 rest{0, 1.6f, 0};
};

TEST_F(GameFeelTest, TheShakeLoopsUntilStoppedAndASecondCallKeepsTheRunningOne) {
    feel->ShakeCamera(0.5f, 0.02f);
    feel->ShakeCamera(5.0f, 0.6f);  // ignored
    float offset = LargestOffset(2.0);
    EXPECT_GT(offset, 0.004f);
    // The bound sits just above 0.02 to allow for rounding; the ignored call's 0.6 would go far
    // beyond it.
    EXPECT_LE(offset, 0.0201f);
    EXPECT_TRUE(feel->IsShaking());  // four passes of 0.5 s later

    feel->StopCameraShake();
    EXPECT_FALSE(feel->IsShaking());
    Vec3 stoppedAt = eyes->localPosition;
    world.Advance(0.5);
    // Stopping freezes the camera where the shake left it and does not bring it back to rest.
    EXPECT_EQ(eyes->localPosition, stoppedAt);
}

TEST_F(GameFeelTest, StoppingWithNoShakeDoesNothingAndALaterShakeTakesItsNewSettings) {
    feel->StopCameraShake();
    world.Advance(0.2);
    EXPECT_EQ(eyes->localPosition, rest);

    feel->ShakeCamera(0.5f, 0.02f);
    world.Advance(0.3);
    feel->StopCameraShake();
    // The stopped camera may be off its old rest, so the second shake is measured from where it
    // now stands. An offset above 0.1 is out of reach for the first shake's 0.02.
    rest = eyes->localPosition;
    feel->ShakeCamera(1.0f, 0.5f);
    EXPECT_GT(LargestOffset(1.0), 0.1f);
}

TEST_F(GameFeelTest, SlowMotionAtHalfSpeedForOneSecondEndsAfterTwoRealSeconds) {
    feel->SlowMotion(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(world.time.timeScale, 0.5f);
    // The physics step shrinks with the time scale, 0.02 * 0.5 = 0.01, and goes back to 0.02 at
    // the end.
    EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.01f);
    world.Advance(1.95);
    EXPECT_FLOAT_EQ(world.time.timeScale, 0.5f);
    world.Advance(0.1);
    EXPECT_FLOAT_EQ(world.time.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.02f);
}

TEST_F(GameFeelTest, ASecondSlowMotionTakesOverAtOnceAndTheFirstResetStillEndsIt) {
    feel->SlowMotion(1.0f, 0.5f);
    world.Advance(1.0);  // 0.5 s of game time: half of the first window left
    // The new scale applies at once but the first reset keeps running. On its own window this call
    // would last 3 / 0.25 = 12 real seconds; instead it ends after about 2.
    feel->SlowMotion(3.0f, 0.25f);
    EXPECT_FLOAT_EQ(world.time.timeScale, 0.25f);
    EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.005f);
    world.Advance(1.95);  // 0.5 game s at quarter speed take 2 real s
    EXPECT_FLOAT_EQ(world.time.timeScale, 0.25f);
    world.Advance(0.1);
    EXPECT_FLOAT_EQ(world.time.timeScale, 1.0f);
}

TEST_F(GameFeelTest, AGuidedMoveWithAShortLookFinishesTurningBeforeArriving) {
    Transform& door = world.Find("Door")->transform();
    feel->GuidePlayerToObject(&door, 2.0f, 0.5f);
    door.SetPosition({-20, 0, -20});  // read once: moving the target later changes nothing
    // At 0.6 s the 0.5 s turn is over while the 2 s move is still under way; 2.1 s in, the rig has
    // arrived.
    world.Advance(0.6);
    Vec3 toDoor = glm::normalize(kDoor - rig->position());
    EXPECT_GT(glm::dot(rig->rotation() * kForward, toDoor), 0.999f);
    EXPECT_GT(glm::distance(rig->position(), kDoor), 1.0f);
    // The eyes are 1.6 above the rig and look down at the door, so their direction is worked out
    // separately and held to a looser limit.
    Vec3 fromEyes = glm::normalize(kDoor - eyes->position());
    EXPECT_GT(glm::dot(eyes->rotation() * kForward, fromEyes), 0.95f);

    world.Advance(1.5);
    EXPECT_LT(glm::distance(rig->position(), kDoor), 0.01f);
}

TEST_F(GameFeelTest, ASecondManagerRemovesItsObject) {
    GameObject* extra = world.CreateObject("ExtraFeel");
    Ref<GameObject> extraRef = extra;
    extra->AddComponent<GameFeelManager>();
    world.Step();
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(GameFeelManager::instance.Get(), feel);
}

}  // namespace
}  // namespace vr::game
