// The guard's turning on the real gameplay scene: held to its arc round the door and the table
// however far the mouse goes, and brought back to face the door by its key or the gamepad.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/input/first_person_controller.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

float Wrap(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

class ViewArc : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* rig = scene.world.Find("Player");
        ASSERT_TRUE(rig);
        fpc = rig->GetComponent<FirstPersonController>();
        ASSERT_TRUE(fpc);
        in = InputSystem::StateOf(scene.world);
        ASSERT_TRUE(in);
        // The door is the home the rig starts facing.
        ASSERT_NEAR(Wrap(fpc->homeYaw() - 180), 0, 0.5f);
        ASSERT_LT(fpc->maxYaw - fpc->minYaw, 360.0f) << "the guard's turn is limited";
    }
    float Turned() const { return Wrap(fpc->yaw() - fpc->homeYaw()); }
    // One frame of mouse motion (pixels).
    void Drag(Vec2 pixels) {
        in->AddMouseDelta(pixels);
        scene.world.Step();
    }

    PlayerScene scene;
    FirstPersonController* fpc = nullptr;
    InputState* in = nullptr;
};

TEST_F(ViewArc, ALongDragEitherWayNeverLeavesTheArc) {
    for (float way : {1.0f, -1.0f}) {
        float widest = 0;
        for (int frame = 0; frame < 600; ++frame) {
            Drag({way * 40, 0});
            const float turned = Turned();
            ASSERT_GE(turned, fpc->minYaw - 0.01f) << "frame " << frame;
            ASSERT_LE(turned, fpc->maxYaw + 0.01f) << "frame " << frame;
            widest = std::max(widest, std::abs(turned));
        }
        // Against the stop, not short of it.
        EXPECT_NEAR(Turned(), way > 0 ? fpc->maxYaw : fpc->minYaw, 0.01f);
        EXPECT_GT(widest, 60.0f);
    }
    // A drag back from the stop turns at once: the limit holds no debt.
    const float atStop = Turned();
    Drag({40, 0});
    EXPECT_GT(Turned(), atStop);
}

struct HomeWay {
    const char* name;
    std::function<void(InputState&, bool)> press;
};

class FaceTheDoor : public ViewArc, public ::testing::WithParamInterface<HomeWay> {};

TEST_P(FaceTheDoor, TurnsBackSmoothlyOverAFewFrames) {
    Transform* pivot = &scene.camera->gameObject()->transform();
    const float homePitch = Wrap(ToEuler(pivot->localRotation).x);
    for (int frame = 0; frame < 30; ++frame) Drag({-40, 25});
    const float away = Turned();
    ASSERT_GT(std::abs(Wrap(ToEuler(pivot->localRotation).x) - homePitch), 10.0f)
        << "the drag tilted the view";
    ASSERT_LT(away, -30.0f);
    GetParam().press(*in, true);
    scene.world.Step();
    GetParam().press(*in, false);
    const float first = Turned();
    EXPECT_GT(first, away) << "on its way";
    EXPECT_LT(first, -1.0f) << "not in one jump";
    int frames = 1;
    float last = first;
    while (std::abs(Turned()) > 0.01f && frames < 120) {
        scene.world.Step();
        EXPECT_GE(Turned(), last - 1e-3f) << "never turns away again";
        last = Turned();
        ++frames;
    }
    EXPECT_NEAR(Turned(), 0, 0.01f);
    EXPECT_LE(frames, 60) << "back within a second";
    EXPECT_GE(frames, 3) << "a turn, not a cut";
    EXPECT_NEAR(Wrap(ToEuler(pivot->localRotation).x), homePitch, 0.1f)
        << "the look down at the table, as at the start";
    EXPECT_FALSE(fpc->turningHome());
    Drag({40, 0});
    EXPECT_GT(Turned(), 1.0f) << "the mouse has the view again";
}

void Key(InputState& in, bool down) {
    in.SetKey(in.actions.KeyOf("FaceDoor"), down);
}
void Button(InputState& in, bool down) {
    in.SetButton(FirstPersonController::kHomeButton, down);
}

INSTANTIATE_TEST_SUITE_P(Ways, FaceTheDoor,
                         ::testing::Values(HomeWay{"Key", Key}, HomeWay{"Gamepad", Button}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vr::game
