// Where device events go: the UI first, then the look; the pointer-capture rule.
#include "platform/input/input_router.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "platform/ui/joystick.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vr {
namespace {

class RouterTest : public uitest::UiFixture {
protected:
    RouterTest() : router(state, ui) {
        button = MakeButton("Pause", {100, 100}, {200, 100}, clicks);
        GameObject* stick = Box("Stick", {100, 700}, {300, 300});
        joystick = stick->AddComponent<Joystick>();
        joystick->radius = 100;
        ui->Layout();
    }

    InputState state;
    InputRouter router;
    Button* button = nullptr;
    Joystick* joystick = nullptr;
    int clicks = 0;
    const Vec2 screen{1920, 1080};
};

TEST_F(RouterTest, EscapeLetsTheMouseGoAndAClickOffTheUiTakesItBack) {
    router.SetCaptureWanted(true);
    EXPECT_TRUE(router.ShouldCapture());
    router.Key(SDL_SCANCODE_ESCAPE, true);
    EXPECT_FALSE(router.ShouldCapture());
    EXPECT_TRUE(state.Pressed(SDL_SCANCODE_ESCAPE));

    // Free again, a click on a button is a click, not a capture.
    router.MouseButton(kMouseLeft, true, {150, 150});
    router.MouseButton(kMouseLeft, false, {150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(router.ShouldCapture());

    // A click on the scene recaptures and is not taken as a "use".
    router.MouseButton(kMouseLeft, true, {960, 540});
    EXPECT_TRUE(router.ShouldCapture());
    EXPECT_FALSE(state.Pressed(kMouseLeft));
}

TEST_F(RouterTest, NothingToCaptureForKeepsTheCursorFree) {
    router.MouseButton(kMouseLeft, true, {960, 540});
    EXPECT_FALSE(router.ShouldCapture());
}

TEST_F(RouterTest, WhileCapturedTheMouseLooksAndClicksAreKeys) {
    state.pointerCaptured = true;
    router.MouseMotion({150, 150}, {4, -2});
    router.MouseMotion({150, 150}, {1, 1});
    EXPECT_EQ(state.mouseDelta(), Vec2(5, -1));
    router.MouseButton(kMouseLeft, true, {150, 150});  // over the pause button, but captured
    EXPECT_TRUE(state.Pressed(kMouseLeft));
    router.MouseButton(kMouseLeft, false, {150, 150});
    EXPECT_EQ(clicks, 0);
    state.EndFrame();
    EXPECT_EQ(state.mouseDelta(), Vec2(0, 0));
    EXPECT_FALSE(state.Pressed(kMouseLeft));
}

TEST_F(RouterTest, FingersDriveTheJoystickAndLookOnTheRightHalf) {
    router.TouchDown(7, {250, 850}, screen);  // the stick's centre
    router.TouchMove(7, {350, 850});          // one radius to the right
    EXPECT_TRUE(state.touchSeen);
    EXPECT_NEAR(joystick->value().x, 1, 1e-4f);

    router.TouchDown(8, {1500, 500}, screen);
    router.TouchMove(8, {1530, 490});
    router.TouchMove(8, {1540, 500});
    EXPECT_EQ(state.lookDrag(), Vec2(40, 0));

    // The left half off the UI neither looks nor moves anything.
    router.TouchDown(9, {700, 300}, screen);
    router.TouchMove(9, {760, 300});
    EXPECT_EQ(state.lookDrag(), Vec2(40, 0));

    router.TouchUp(7, {350, 850});
    EXPECT_FALSE(joystick->isHeld());
    EXPECT_EQ(joystick->value(), Vec2(0, 0));
}

TEST_F(RouterTest, ATapOnAButtonClicksItOnRelease) {
    router.TouchDown(1, {150, 150}, screen);
    EXPECT_EQ(clicks, 0);
    router.TouchUp(1, {150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(state.lookDrag(), Vec2(0, 0));
}

// A touch screen has no mouse to hold: fingers let the pointer go, a real click takes it back.
TEST_F(RouterTest, FingersKeepThePointerFreeUntilARealClickOnTheScene) {
    router.SetCaptureWanted(true);
    ASSERT_TRUE(router.ShouldCapture());
    router.TouchDown(3, {1500, 500}, screen);
    EXPECT_FALSE(router.ShouldCapture());
    router.TouchUp(3, {1500, 500});
    router.SetCaptureWanted(true);
    EXPECT_FALSE(router.ShouldCapture()) << "still a touch screen between touches";

    router.MouseButton(kMouseLeft, true, {960, 540});
    EXPECT_TRUE(router.ShouldCapture());
}

}  // namespace
}  // namespace vr
