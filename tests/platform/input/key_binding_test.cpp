// A key presses its UI button: once per press, only while the button could be tapped.
#include "platform/input/key_binding.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vr {
namespace {

// Each test starts with one button that answers F and the left mouse button. The constructor ends
// with a Step, so the KeyHint badge can already be looked up by path when a test body begins.
class KeyBindingTest : public uitest::UiFixture {
protected:
    KeyBindingTest() {
        input = &world.AddSystem<InputSystem>()->state;
        button = MakeButton("UseButton", {1500, 800}, {200, 200}, clicks);
        binding = button->gameObject()->AddComponent<KeyBinding>();
        binding->key = "F";
        binding->altKey = "MouseLeft";
        world.Step();
    }
    // Down for one frame, up for the next. The second Step matters: the key is up again when Tap
    // returns, so two Taps in a row count as two presses, not one long hold.
    void Tap(KeyCode key) {
        input->SetKey(key, true);
        world.Step();
        input->SetKey(key, false);
        world.Step();
    }

    InputState* input = nullptr;
    Button* button = nullptr;
    KeyBinding* binding = nullptr;
    // Shared by the buttons a test makes: the Grab button below counts into it too, so its checks
    // would also notice a stray click of the first button.
    int clicks = 0;
};

TEST_F(KeyBindingTest, EachPressClicksOnceHoldingDoesNotRepeat) {
    input->SetKey(SDL_SCANCODE_F, true);
    // Half a second spans many frames with the key down, yet only the first of them may click.
    world.Advance(0.5);
    EXPECT_EQ(clicks, 1);
    input->SetKey(SDL_SCANCODE_F, false);
    world.Step();
    Tap(SDL_SCANCODE_F);
    Tap(kMouseLeft);
    // One click from the hold, one from the F tap, one from the mouse tap.
    EXPECT_EQ(clicks, 3);
    Tap(SDL_SCANCODE_E);
    EXPECT_EQ(clicks, 3);
}

TEST_F(KeyBindingTest, APressAndReleaseBetweenFramesStillCounts) {
    input->SetKey(SDL_SCANCODE_F, true);
    // No Step lies between the two calls, so the key is already up when the frame runs. The click
    // has to come from a remembered press; looking only at which keys are down would miss it.
    input->SetKey(SDL_SCANCODE_F, false);
    world.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(KeyBindingTest, HiddenOrDisabledButtonsIgnoreTheirKey) {
    button->gameObject()->SetActive(false);
    Tap(SDL_SCANCODE_F);
    EXPECT_EQ(clicks, 0);
    // Shown again before it is disabled, so the second half tests the interactable flag alone.
    button->gameObject()->SetActive(true);
    button->SetInteractable(false);
    Tap(SDL_SCANCODE_F);
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    Tap(SDL_SCANCODE_F);
    EXPECT_EQ(clicks, 1);
}

TEST_F(KeyBindingTest, ShowsTheKeyOnABadgeThatLetsTapsThrough) {
    GameObject* badge = world.Find("Canvas/UseButton/KeyHint");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badge->GetComponent<Text>(), nullptr);
    EXPECT_EQ(badge->GetComponent<Text>()->text, "F");
    // The badge sits on the button's top-right corner; tapping it presses the button.
    ui->Layout();
    // The middle of the badge itself, so the click lands on the badge and not on a bare part of
    // the button. A badge that swallowed taps would leave the count at 0.
    Vec2 corner = badge->GetComponent<RectTransform>()->screenRect().center();
    EXPECT_TRUE(ui->Click(corner));
    EXPECT_EQ(clicks, 1);
}

// A button that follows an action answers the action's key, and its badge says so after a rebind.
TEST_F(KeyBindingTest, AButtonOnAnActionFollowsItsRebind) {
    input->actions.Declare({"Grab", "Grab", "G", "", ""});
    Button* grab = MakeButton("GrabButton", {1500, 400}, {200, 200}, clicks);
    auto* follows = grab->gameObject()->AddComponent<KeyBinding>();
    follows->action = "Grab";
    follows->key = "K";  // ignored while the action exists
    world.Step();
    Text* badge = world.Find("Canvas/GrabButton/KeyHint")->GetComponent<Text>();
    EXPECT_EQ(badge->text, "G");
    Tap(SDL_SCANCODE_G);
    Tap(SDL_SCANCODE_K);
    EXPECT_EQ(clicks, 1);

    // The badge pointer is kept across the rebind: the same Text must change its words at the next
    // Step.
    ASSERT_TRUE(input->actions.Rebind("Grab", SDL_SCANCODE_J).ok);
    world.Step();
    EXPECT_EQ(badge->text, "J");
    EXPECT_EQ(follows->KeyLabel(), "J");
    Tap(SDL_SCANCODE_G);
    EXPECT_EQ(clicks, 1);
    Tap(SDL_SCANCODE_J);
    EXPECT_EQ(clicks, 2);

    // While a screen takes the keys for itself, no button hears them.
    input->keysTaken = true;
    Tap(SDL_SCANCODE_J);
    // J reaches its button through an action and F through a plain key, so both kinds of binding
    // are checked.
    Tap(SDL_SCANCODE_F);
    EXPECT_EQ(clicks, 2);
}

TEST_F(KeyBindingTest, TheBadgeLeavesOnceAFingerTouchesTheScreen) {
    GameObject* badge = world.Find("Canvas/UseButton/KeyHint");
    ASSERT_TRUE(badge);
    input->touchSeen = true;
    world.Step();
    EXPECT_FALSE(badge->activeSelf());
    Tap(SDL_SCANCODE_F);
    EXPECT_EQ(clicks, 1) << "the key still works";
}

TEST_F(KeyBindingTest, KeysGivenAfterTheFirstFrameAreTheOnesThatPress) {
    Text* badge = world.Find("Canvas/UseButton/KeyHint")->GetComponent<Text>();
    ASSERT_EQ(badge->text, "F");
    binding->key = "H";
    // An empty name clears the second key, so the left mouse button must stop pressing as well.
    binding->altKey = "";
    world.Step();
    EXPECT_EQ(badge->text, "H");
    Tap(SDL_SCANCODE_F);
    input->SetKey(kMouseLeft, true);
    world.Step();
    input->SetKey(kMouseLeft, false);
    world.Step();
    EXPECT_EQ(clicks, 0) << "the old keys press nothing";
    Tap(SDL_SCANCODE_H);
    EXPECT_EQ(clicks, 1);

    // Naming an action that exists hands the button to the action's key.
    input->actions.Declare({"Grab", "Grab", "G", "", ""});
    // The key is still "H" here, but the action wins: the H tap adds nothing and the G tap makes
    // the second click.
    binding->action = "Grab";
    world.Step();
    EXPECT_EQ(badge->text, "G");
    Tap(SDL_SCANCODE_H);
    Tap(SDL_SCANCODE_G);
    EXPECT_EQ(clicks, 2);
}

TEST(KeyNames, NamesResolveCaseInsensitivelyAndUnknownOnesDoNothing) {
    EXPECT_EQ(InputState::KeyFromName("e"), SDL_SCANCODE_E);
    EXPECT_EQ(InputState::KeyFromName("Space"), SDL_SCANCODE_SPACE);
    EXPECT_EQ(InputState::KeyFromName("mouseleft"), kMouseLeft);
    EXPECT_EQ(InputState::KeyFromName("Bogus"), kNoKey);
    EXPECT_EQ(InputState::KeyFromName(""), kNoKey);
    InputState s;
    // Unknown and empty names both become kNoKey. If that code could be held down, bindings
    // without a usable key would answer it.
    s.SetKey(kNoKey, true);
    EXPECT_FALSE(s.Pressed(kNoKey));
}

}  // namespace
}  // namespace vr
