// The new guard's hints on the real gameplay scene: one at a time, each gone once its step is done
// and never back.
#include "game/state/hint_steps.h"

#include <gtest/gtest.h>

#include "game/state/static_player_prefs.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

// By path, inactive objects too (a hint put away is still there).
GameObject* FindAny(World& world, const std::string& path) {
    // Splits at the first slash: "HUD/FirstArrow" gives the root "HUD", looked up in the world,
    // and "FirstArrow", looked up under that root's transform. A path without a slash returns the
    // root itself, and a missing root or child gives null.
    const auto slash = path.find('/');
    GameObject* root = world.Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

class HintStepsTest : public ::testing::Test {
protected:
    // Reads the object's own active flag, not its parents'. A missing object fails the expectation
    // as well as returning false, so a wrong path can't pass as a hidden hint.
    bool Shown(const std::string& path) {
        GameObject* go = FindAny(scene.world, path);
        EXPECT_TRUE(go) << path;
        return go && go->activeSelf();
    }
    bool AimHint() { return Shown("HUD/FirstArrow"); }
    bool PickHint() { return Shown("HUD/ScannerArrow"); }
    // The second of game time after the return lets it play out before the test picks again or
    // checks the hints.
    void ReturnHeld() {
        scene.detection->ReturnItem();
        scene.world.Advance(1.0);
    }

    PlayerScene scene;
};

TEST_F(HintStepsTest, AimingAtAToolTradesTheAimHintForTheScannerHint) {
    scene.AimAtSky();
    EXPECT_TRUE(AimHint());
    EXPECT_FALSE(PickHint()) << "one hint at a time";
    scene.world.Advance(5.0);
    EXPECT_TRUE(AimHint()) << "the aim hint waits for the aim, not for a timer";

    scene.AimAtTool("Helmet");
    EXPECT_FALSE(AimHint());
    EXPECT_TRUE(PickHint());
    scene.AimAtSky();
    EXPECT_FALSE(AimHint()) << "looking away does not bring it back";
    EXPECT_TRUE(PickHint());
}

TEST_F(HintStepsTest, AnotherToolInHandKeepsTheScannerHintUntilTheScannerIsPicked) {
    scene.Pick("Helmet");
    EXPECT_TRUE(PickHint()) << "the helmet is not the scanner";
    ReturnHeld();
    scene.Pick("Scanner");
    EXPECT_FALSE(PickHint());
    EXPECT_FALSE(AimHint());
    ReturnHeld();
    // Extra time with nothing in hand, so a hint that came back late would be caught.
    scene.world.Advance(2.0);
    EXPECT_FALSE(PickHint()) << "done steps stay done";
    EXPECT_FALSE(AimHint());
    ASSERT_TRUE(scene.world.Find("HUD")->GetComponent<HintSteps>());
    EXPECT_EQ(scene.world.Find("HUD")->GetComponent<HintSteps>()->step(), HintSteps::Step::Done);
}

TEST_F(HintStepsTest, PickingTheScannerStraightAwayEndsBothSteps) {
    // No aim call comes first, so this one pick has to finish both steps.
    scene.Pick("Scanner");
    scene.world.Step();
    EXPECT_FALSE(AimHint());
    EXPECT_FALSE(PickHint());
}

TEST(HintStepsReturning, AGuardPastTheFirstTaskStartsAtTheScannerHint) {
    // Builds its own scene instead of using the fixture, whose scene is default-constructed and
    // leaves no place to set the task through the constructor's callback.
    PlayerScene scene(1, [] { StaticPlayerPrefs::SetCurrentTask(1); });
    scene.world.Step();
    GameObject* aim = FindAny(scene.world, "HUD/FirstArrow");
    GameObject* pick = FindAny(scene.world, "HUD/ScannerArrow");
    ASSERT_TRUE(aim && pick);
    EXPECT_FALSE(aim->activeSelf());
    EXPECT_TRUE(pick->activeSelf());
}

}  // namespace
}  // namespace vr::game
