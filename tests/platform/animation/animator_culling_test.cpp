// Animators that stop posing out of the drawing camera's sight: time, transitions and events go on,
// the transforms catch up the frame they could be seen, and no pose the controller can reach is
// left outside the bounds they are judged by.
#include <cmath>
#include <string>
#include <vector>

#include "animation_fixture.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace vr::test {
namespace {

// A figure's arm swings down and back up; its hand reaches out along the raised arm (a position
// channel) and grows (a scale channel) while an event fires half-way.
const char* kSwingClip = R"({"length": 1, "loop": true, "tracks": [
    {"path": "Arm", "rotation": [[0, 0, 0, 0], [0.5, 170, 0, 0], [1, 0, 0, 0]]},
    {"path": "Arm/Hand", "position": [[0, 0, 1.5, 0.5], [0.5, 0, 0.5, 0], [1, 0, 1.5, 0.5]],
     "scale": [[0, 1, 1, 1], [0.5, 2, 1, 1], [1, 1, 1, 1]]}],
    "events": [{"time": 0.5, "function": "OnHit"}]})";
// The figure walks off along x.
const char* kStrideClip =
    R"({"length": 4, "tracks": [{"path": "", "position": [[0, 0, 0, -10], [4, 8, 0, -10]]}]})";

// One looping state with no way out, so the clip time depends on nothing but the time passed.
const char* kFigureController =
    R"({"defaultState": "Swing", "states": [{"name": "Swing", "clip": "Swing"}]})";
// Its clip writes the figure's own position, not just its children's, which is what sets this
// controller apart in the culling cases.
const char* kStriderController =
    R"({"defaultState": "Stride", "states": [{"name": "Stride", "clip": "Stride"}]})";

// Turns the camera round in LateUpdate, after the animation system has judged what it sees.
struct TurnCameraLate : Component {
    // Must be set before armed is, since LateUpdate follows it without a check.
    Transform* camera = nullptr;
    bool armed = false;
    void LateUpdate() override {
        if (!armed) return;
        // The camera starts out looking along +z, so a half turn about y points it at the figures
        // standing at z -6.
        camera->localRotation = glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0));
        // Turns once per arming, so later frames leave the camera alone.
        armed = false;
    }
};

// Handles to one built figure, good until its root is destroyed.
struct Figure {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
    EventRecorder* recorder = nullptr;
};

// Adds figures that can stand anywhere around a camera. The base fixture's object stays in the
// same world but takes no part in the checks.
class AnimatorCullingTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        for (auto [name, text] : {std::pair{"Swing", kSwingClip}, std::pair{"Stride", kStrideClip}})
            ASSERT_TRUE(
                system->library().AddClipText(text, std::string("animation/clips/") + name + ".json"));
        ASSERT_TRUE(
            system->library().AddControllerText(kFigureController, "animation/controllers/Figure.json"));
        ASSERT_TRUE(
            system->library().AddControllerText(kStriderController, "animation/controllers/Strider.json"));
        // The guard at the origin looking down +z; behind him is -z.
        GameObject* eye = world.CreateObject("Eye");
        // The camera keeps its unturned rotation at the origin; tests place figures relative to
        // that and turn it only on purpose.
        camera = eye->AddComponent<Camera>();
        turner = eye->AddComponent<TurnCameraLate>();
        turner->camera = &eye->transform();
    }

    // Builds root, Arm and Hand with a box on each. The child names and nesting must match the
    // clip paths "Arm" and "Arm/Hand", or the tracks find nothing to move.
    Figure MakeFigure(const std::string& name, Vec3 at, AnimatorCullingMode mode) {
        Figure f;
        f.root = world.CreateObject(name);
        f.root->transform().localPosition = at;
        f.arm = &world.CreateObject("Arm", &f.root->transform())->transform();
        // The swing has no position track for the arm, so this shoulder point holds through the
        // whole clip.
        f.arm->localPosition = {0.3f, 1.4f, 0};
        f.hand = &world.CreateObject("Hand", f.arm)->transform();
        // Only the built position: once the figure is posed, the clip's position track replaces
        // it, with (0, 1.5, 0.5) at time 0.
        f.hand->localPosition = {0, 0.5f, 0};
        auto* torso = f.root->AddComponent<MeshRenderer>();
        // A box 1.6 high, centred 0.8 up, stands on the figure's origin.
        torso->size = {0.4f, 1.6f, 0.3f};
        torso->offset = {0, 0.8f, 0};
        f.arm->gameObject()->AddComponent<MeshRenderer>()->size = {0.1f, 0.5f, 0.1f};
        f.hand->gameObject()->AddComponent<MeshRenderer>()->size = {0.12f, 0.12f, 0.12f};
        // Each figure records its own events, so two figures playing the same clip can be compared
        // hit by hit.
        f.recorder = f.root->AddComponent<EventRecorder>();
        f.animator = f.root->AddComponent<Animator>();
        f.animator->controller = "Figure";
        f.animator->cullingMode = mode;
        return f;
    }

    // Compares just the three channels the swing drives, and exactly, without a tolerance: a pose
    // that catches up must equal one written all along.
    static bool SamePose(const Figure& a, const Figure& b) {
        return a.arm->localRotation == b.arm->localRotation &&
               a.hand->localPosition == b.hand->localPosition && a.hand->localScale == b.hand->localScale;
    }

    Camera* camera = nullptr;
    TurnCameraLate* turner = nullptr;
};

TEST_F(AnimatorCullingTest, BehindTheCameraTimeAndEventsGoOnAndThePoseCatchesUpWhenSeen) {
    // Both figures stand in the same spot and play the same clip, so the culling mode is the only
    // thing that can make them differ.
    Figure culled = MakeFigure("Culled", {0, 0, -6}, AnimatorCullingMode::CullUpdateTransforms);
    Figure always = MakeFigure("Always", {0, 0, -6}, AnimatorCullingMode::AlwaysAnimate);
    world.AdvanceFrames(1);
    const Quat bindArm = culled.arm->localRotation;
    // With the first frame this makes about 0.817 s: past the event at 0.5 s, and on the way back
    // up with the arm at about 62 degrees, 170 * 0.183 / 0.5.
    world.Advance(0.8);
    EXPECT_TRUE(culled.animator->poseOwed());
    EXPECT_EQ(culled.arm->localRotation, bindArm) << "a hidden figure's arm stays where it was";
    EXPECT_NE(always.arm->localRotation, bindArm);
    // The lists hold game times, so equality means the same frames and not merely the same number
    // of hits.
    EXPECT_EQ(culled.recorder->hits, always.recorder->hits) << "events still fire on time";
    ASSERT_EQ(culled.recorder->hits.size(), 1u);
    EXPECT_EQ(culled.animator->GetCurrentAnimatorStateInfo(0).normalizedTime,
              always.animator->GetCurrentAnimatorStateInfo(0).normalizedTime);

    // Turned between frames, so the next animation step already judges with the new view.
    camera->transform()->localRotation = glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0));
    world.AdvanceFrames(1);
    EXPECT_FALSE(culled.animator->poseOwed());
    EXPECT_TRUE(SamePose(culled, always)) << "seen again, it poses exactly as one that never stopped";
}

TEST_F(AnimatorCullingTest, ACameraTurnedAfterTheAnimationStepStillGetsThisFramesPose) {
    Figure culled = MakeFigure("Culled", {0, 0, -6}, AnimatorCullingMode::CullUpdateTransforms);
    Figure always = MakeFigure("Always", {0, 0, -6}, AnimatorCullingMode::AlwaysAnimate);
    world.Advance(0.3);
    // Without a pose owed at this point, the check after the turn would prove nothing.
    ASSERT_TRUE(culled.animator->poseOwed());
    // In the coming frame the animation step still finds the camera facing away, and only
    // LateUpdate turns it, so the pose has to be made up later in that same frame.
    turner->armed = true;
    world.AdvanceFrames(1);
    EXPECT_FALSE(culled.animator->poseOwed());
    EXPECT_TRUE(SamePose(culled, always)) << "the frame drawn after the turn shows the figure posed";
}

TEST_F(AnimatorCullingTest, OnlyAFigureNothingOfWhichCanBeSeenStopsPosing) {
    struct Case {
        const char* name;
        Vec3 at;
        AnimatorCullingMode mode;
        const char* controller;
        bool camera;
        // Whether a pose should still be unwritten after a quarter of a second.
        bool owed;
    };
    // The camera sees 60 degrees up and down, and 16:9 across: at 4 m ahead about 4.1 m each side.
    const Case cases[] = {
        {"behind the camera", {0, 0, -6}, AnimatorCullingMode::CullUpdateTransforms, "Figure", true, true},
        {"far off to the side", {30, 0, 4}, AnimatorCullingMode::CullUpdateTransforms, "Figure", true, true},
        {"beyond the far plane",
         {0, 0, 320},
         AnimatorCullingMode::CullUpdateTransforms,
         "Figure",
         true,
         true},
        {"in front", {0, 0, 4}, AnimatorCullingMode::CullUpdateTransforms, "Figure", true, false},
        {"just outside, within its reach of the edge",
         {5.2f, 0, 4},
         AnimatorCullingMode::CullUpdateTransforms,
         "Figure",
         true,
         false},
        {"always animated", {0, 0, -6}, AnimatorCullingMode::AlwaysAnimate, "Figure", true, false},
        {"moving its own object",
         {0, 0, -6},
         AnimatorCullingMode::CullUpdateTransforms,
         "Strider",
         true,
         false},
        {"no camera", {0, 0, -6}, AnimatorCullingMode::CullUpdateTransforms, "Figure", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the camera off there is no view to judge by, and the figure is expected to keep
        // posing.
        camera->SetEnabled(c.camera);
        Figure f = MakeFigure(c.name, c.at, c.mode);
        // Replaces the name MakeFigure gave before anything is evaluated, so the figure never
        // starts on the other controller.
        f.animator->controller = c.controller;
        world.Advance(0.25);
        EXPECT_EQ(f.animator->poseOwed(), c.owed);
        if (std::string(c.controller) == "Strider") {
            // The stride covers 8 units in 4 s, so x is about 0.5 by now. The clip also sets z to
            // -10, still behind the camera, so this movement happened out of sight.
            EXPECT_GT(f.root->transform().localPosition.x, 0.2f);
        }
        // Removed at once, so that the next case runs with its own figure alone.
        world.DestroyImmediate(f.root);
        camera->SetEnabled(true);
    }
}

// Every corner of every shape, at many times of the swing, in the figure's own units.
float FarthestCorner(const Figure& f, World& world) {
    float farthest = 0;
    // Taken once before the loop, which holds only while the clip leaves the root in place. The
    // inverse also divides out the root's scale.
    const Mat4 toFigure = glm::inverse(f.root->transform().WorldMatrix());
    // Forty steps of 1/40 s go once round the one-second swing.
    for (int step = 0; step < 40; ++step) {
        world.Advance(1.0 / 40);
        for (MeshRenderer* m : f.root->GetComponentsInChildren<MeshRenderer>()) {
            const Mat4 shape = toFigure * m->ShapeMatrix();
            for (int k = 0; k < 8; ++k) {
                // The three low bits of k choose the sides of a unit cube: k = 5 gives (0.5, -0.5,
                // 0.5). The w of 1 lets the matrix's translation apply.
                const Vec4 corner{(k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f, 1};
                farthest = std::max(farthest, glm::length(Vec3(shape * corner)));
            }
        }
    }
    return farthest;
}

// Compares the animator's own bound with corners measured from the posed shapes, for scales that
// lengthen or distort the chain from root to hand.
TEST_F(AnimatorCullingTest, TheReachHoldsEveryPoseTheClipsGive) {
    struct Case {
        const char* name;
        Vec3 scale;
        float armScale;
    };
    const Case cases[] = {
        {"plain", {1, 1, 1}, 1}, {"a scaled arm", {1, 1, 1}, 1.5f}, {"a scaled figure", {2, 0.5f, 1}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Always animated, so the transforms measured at each step are current whatever the camera
        // sees.
        Figure f = MakeFigure(c.name, {0, 0, 4}, AnimatorCullingMode::AlwaysAnimate);
        f.root->transform().localScale = c.scale;
        // The clip scales only the hand, so this arm scale stays in force and stretches everything
        // hung below it.
        f.arm->localScale = Vec3(c.armScale);
        // The scales are set before this first frame and the reach is read after it, so the reach
        // takes them into account.
        world.AdvanceFrames(1);
        const float reach = f.animator->poseReach();
        const float farthest = FarthestCorner(f, world);
        // A reach smaller than this could let a figure be culled while part of it is still in
        // view.
        EXPECT_GE(reach, farthest);
        // Bounded, not boundless: no more than the links laid end to end.
        EXPECT_LT(reach, farthest * 2);
        world.DestroyImmediate(f.root);
    }
}

}  // namespace
}  // namespace vr::test
