// Hit-testing, clicks, taps and pointer routing to buttons and the joystick.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vr::uitest {
namespace {

// Drives the UI system with positions and pointer ids and checks who reacts. Click is a whole
// press at one point and TapButton a press by object path, while PointerDown, PointerMove and
// PointerUp spell out a gesture whose id ties its steps together. What is drawn on top is hit
// first; it either takes the press, blocks it or lets it through. Buttons report through counters
// handed to MakeButton, and the joystick through its value, its handle and its drag events.
class HitTest : public UiFixture {
protected:
    // Two overlapping buttons: `back` at x 100..300, `front` (a later sibling) at x 200..400.
    HitTest() {
        back = MakeButton("Back", {100, 100}, {200, 100}, backClicks);
        front = MakeButton("Front", {200, 100}, {200, 100}, frontClicks);
    }
    // x = 250 lies in both buttons, x = 150 in Back alone; the tests use x = 350 for Front alone.
    const Vec2 overlap{250, 150};
    const Vec2 backOnly{150, 150};
    int backClicks = 0, frontClicks = 0;
    Button* back = nullptr;
    Button* front = nullptr;
};

TEST_F(HitTest, LaterSiblingIsOnTop) {
    EXPECT_TRUE(ui->Click(overlap));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    EXPECT_TRUE(ui->Click(backOnly));
    EXPECT_EQ(backClicks, 1);
    // Nothing is at this point, so Click returns false and the sum of both counters stays at 2.
    EXPECT_FALSE(ui->Click({1000, 900}));
    EXPECT_EQ(backClicks + frontClicks, 2);
}

TEST_F(HitTest, InactiveButtonLetsTheClickThrough) {
    front->gameObject()->SetActive(false);
    EXPECT_TRUE(ui->Click(overlap));
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);
}

TEST_F(HitTest, NonInteractableButtonNeverClicks) {
    // Without an image of its own it is not in the way.
    front->SetInteractable(false);
    // The image is what stands in the way: with its raycastTarget off, the click goes on to Back
    // even though Front is still drawn.
    front->GetComponent<Image>()->raycastTarget = false;
    EXPECT_TRUE(ui->Click(overlap));
    EXPECT_EQ(backClicks, 1);
    // With a raycast image it swallows the click, as a greyed-out button in front should.
    front->GetComponent<Image>()->raycastTarget = true;
    EXPECT_FALSE(ui->Click(overlap));
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);
    // A disabled Button component counts as no button at all.
    front->SetInteractable(true);
    front->SetEnabled(false);
    // Front's image is still a raycast target, so the click ends there and does not fall through
    // to Back.
    EXPECT_FALSE(ui->Click(overlap));
    EXPECT_EQ(frontClicks, 0);
}

TEST_F(HitTest, BlockingImageCoversButtonsBeneath) {
    // Created after both buttons, so it is a later sibling and lies above them across the whole
    // reference screen.
    GameObject* cover = Box("Cover", {0, 0}, {1920, 1080});
    auto* img = cover->AddComponent<Image>();
    EXPECT_FALSE(ui->Click(overlap));
    // HitTest names whichever object was hit, button or not, while Click is true if a button was
    // clicked.
    EXPECT_EQ(ui->HitTest(overlap), cover);
    img->raycastTarget = false;
    EXPECT_TRUE(ui->Click(overlap));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
}

TEST_F(HitTest, LabelOnAButtonClicksTheButton) {
    GameObject* label = Box("Label", {0, 0}, {200, 100}, back->gameObject());
    // Makes the label itself the thing that is hit. The click then has to find its way up to the
    // Button on the parent.
    label->AddComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(ui->ButtonAt(backOnly), back);
    EXPECT_TRUE(ui->Click(backOnly));
    EXPECT_EQ(backClicks, 1);
}

TEST_F(HitTest, HigherSortOrderCanvasWinsWhateverItsCreationOrder) {
    auto* overlay = world.CreateObject("Overlay")->AddComponent<Canvas>();
    int overlayClicks = 0;
    MakeButton("OverlayButton", {0, 0}, {500, 500}, overlayClicks, overlay->gameObject());
    // No sortOrder has been set in this test yet; the overlay, created later, is on top.
    EXPECT_TRUE(ui->Click(overlap));
    EXPECT_EQ(overlayClicks, 1);
    // -1 puts the overlay beneath the fixture's canvas, and the same point now reaches Front.
    overlay->sortOrder = -1;
    EXPECT_TRUE(ui->Click(overlap));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(overlayClicks, 1);
    // With the canvas above it gone, the overlay gets the click again in spite of its low sort
    // order.
    canvas->gameObject()->SetActive(false);
    EXPECT_TRUE(ui->Click(overlap));
    EXPECT_EQ(overlayClicks, 2);
}

TEST_F(HitTest, ReleaseElsewhereCancelsTheClickAndPressedTintShows) {
    Image* img = front->GetComponent<Image>();
    EXPECT_TRUE(ui->PointerDown(1, {350, 150}));
    EXPECT_TRUE(front->pressed());
    EXPECT_EQ(img->DrawColor(), front->pressedColor);
    // The move still returns true off the button, as pointer 1 began its press there, but the
    // button no longer shows as pressed. Letting go here must not click.
    EXPECT_TRUE(ui->PointerMove(1, {800, 800}));
    EXPECT_FALSE(front->pressed());
    EXPECT_FALSE(ui->PointerUp(1, {800, 800}));
    EXPECT_EQ(frontClicks, 0);
    // Down on one button, up on another: neither clicks.
    ui->PointerDown(2, backOnly);
    EXPECT_FALSE(ui->PointerUp(2, {350, 150}));
    EXPECT_EQ(backClicks + frontClicks, 0);
    EXPECT_EQ(img->DrawColor(), front->normalColor);
    front->SetInteractable(false);
    // No layout or step comes between the change and this check: DrawColor follows the button's
    // state at once.
    EXPECT_EQ(img->DrawColor(), front->disabledColor);
}

// TapButton's refusals: each leaves the button unclicked.
TEST_F(UiFixture, TapButtonRefusesButtonsAPlayerCouldNotPress) {
    // Each entry breaks one condition for a press. The lambdas capture nothing, so they convert to
    // plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(Button&);
    } cases[] = {
        {"inactive object", [](Button& b) { b.gameObject()->SetActive(false); }},
        {"inactive parent", [](Button& b) { b.transform()->parent()->gameObject()->SetActive(false); }},
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }},
        {"zero size",
         [](Button& b) {
             b.GetComponent<RectTransform>()->sizeDelta = {0, 40};
         }},
        {"off every canvas",
         [](Button& b) { b.transform()->parent()->gameObject()->GetComponent<Canvas>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int clicks = 0;
        GameObject* panel = Box(std::string("Panel_") + c.what, {0, 0}, {1920, 1080});
        panel->AddComponent<Canvas>();  // its own root, so spoiling it leaves the others alone
        panel->transform().SetParent(nullptr);
        Button* b = MakeButton("Ok", {10, 10}, {100, 40}, clicks, panel);
        std::string path = panel->name + "/Ok";
        // A first tap proves that the path resolves and the button works. The refusal below can
        // then come from nothing but the spoiling, and the count stays at 1.
        ASSERT_TRUE(ui->TapButton(path));
        c.spoil(*b);
        EXPECT_FALSE(ui->TapButton(path));
        EXPECT_EQ(clicks, 1);
        // Clears this round's panel away, since the next one covers the same area.
        panel->SetActive(false);
    }
    EXPECT_FALSE(ui->TapButton("NoSuchButton"));
}

TEST_F(UiFixture, TwoFingersDriveTheJoystickAndAButtonTogether) {
    // The stick has no Image here and still takes the press.
    GameObject* stickGo = Box("Stick", {100, 700}, {300, 300});
    auto* stick = stickGo->AddComponent<Joystick>();
    int jumps = 0;
    MakeButton("Jump", {1600, 800}, {200, 200}, jumps);
    ASSERT_TRUE(ui->PointerDown(1, {250, 850}));
    // 50 pixels right of the centre gives 0.5, which relies on the default radius being 100, as
    // this test does not set it.
    ui->PointerMove(1, {300, 850});
    EXPECT_TRUE(ui->PointerDown(2, {1700, 900}));
    // Lifting finger 2 clicks Jump and must leave finger 1's hold on the stick alone.
    EXPECT_TRUE(ui->PointerUp(2, {1700, 900}));
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(stick->isHeld());
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f);
}

// A stick centred on (250, 850) with radius 100, so a drag's offset in pixels divided by 100 is
// the expected value. The counters record how often a drag starts and ends.
class JoystickTest : public UiFixture {
protected:
    JoystickTest() {
        GameObject* go = Box("Stick", {100, 700}, {300, 300});  // centre at (250, 850)
        go->AddComponent<Image>();
        stick = go->AddComponent<Joystick>();
        stick->radius = 100;
        GameObject* h = world.CreateObject("Handle", &go->transform());
        handle = h->AddComponent<RectTransform>();
        handle->sizeDelta = {80, 80};
        stick->handle = Ref<RectTransform>(handle);
        stick->onDragStart.AddListener([this] { ++starts; });
        stick->onDragEnd.AddListener([this] { ++ends; });
    }
    // The world outlives these counters and lets go of a held stick as it shuts down.
    ~JoystickTest() override { stick->onDragEnd.RemoveAllListeners(); }
    Joystick* stick = nullptr;
    RectTransform* handle = nullptr;
    int starts = 0, ends = 0;
};

TEST_F(JoystickTest, DragGivesValueClampedToRadiusAndReleaseReturnsToZero) {
    ASSERT_TRUE(ui->PointerDown(3, {250, 850}));
    EXPECT_EQ(stick->value(), Vec2(0, 0));
    ui->PointerMove(3, {300, 850});
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-5f);
    EXPECT_NEAR(stick->value().y, 0, 1e-5f);
    // Up the screen is positive.
    ui->PointerMove(3, {250, 820});
    // The finger is 30 pixels above the centre. Screen y grows downwards, so the sign is flipped:
    // 30 / 100 = 0.3.
    EXPECT_NEAR(stick->value().y, 0.3f, 1e-5f);
    // Far beyond the rim, up and to the right: length 1 along the drag.
    ui->PointerMove(3, {250 + 400, 850 - 400});
    EXPECT_NEAR(glm::length(stick->value()), 1, 1e-5f);
    // The offset of 400 each way is about 566 long. It is cut to length 1 with its direction kept:
    // 400 / 565.7 = 0.70711.
    EXPECT_NEAR(stick->value().x, 0.70711f, 1e-4f);
    EXPECT_NEAR(stick->value().y, 0.70711f, 1e-4f);
    EXPECT_NEAR(glm::length(handle->anchoredPosition), 100, 1e-3f);
    // The drag sets the handle's anchoredPosition; its screenRect follows at the next layout.
    ui->Layout();
    EXPECT_NEAR(handle->screenRect().center().x, 250 + 70.711f, 1e-2f);

    // False because no button was clicked, although the release does end the drag.
    EXPECT_FALSE(ui->PointerUp(3, {650, 450}));
    EXPECT_EQ(stick->value(), Vec2(0, 0));
    EXPECT_EQ(handle->anchoredPosition, Vec2(0, 0));
    EXPECT_FALSE(stick->isHeld());
    // One start and one end for the whole gesture, however many moves it had.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(JoystickTest, RadiusIsInReferencePixelsOnASmallerScreen) {
    ui->SetScreenSize(1280, 720);  // the stick's centre is now at (166.67, 566.67)
    ui->PointerDown(0, {166.667f, 566.667f});
    ui->PointerMove(0, {166.667f + 50, 566.667f});  // 50 screen pixels = 75 reference pixels
    EXPECT_NEAR(stick->value().x, 0.75f, 1e-3f);
}

TEST_F(JoystickTest, PressOutsideOrDeactivationLeavesItAtRest) {
    EXPECT_FALSE(ui->PointerDown(4, {1000, 200}));
    // A pointer that went down elsewhere does not grab the stick by sliding onto it.
    ui->PointerMove(4, {250, 850});
    EXPECT_FALSE(stick->isHeld());
    ui->PointerDown(5, {250, 850});
    ui->PointerMove(5, {350, 850});
    EXPECT_NEAR(stick->value().x, 1, 1e-5f);
    // Switching the stick off in mid-drag counts as letting go: the value returns to zero and
    // onDragEnd fires once.
    stick->gameObject()->SetActive(false);
    EXPECT_EQ(stick->value(), Vec2(0, 0));
    EXPECT_EQ(ends, 1);
    stick->gameObject()->SetActive(true);
    ui->PointerMove(5, {400, 850});  // the finger it had is no longer its own
    EXPECT_EQ(stick->value(), Vec2(0, 0));
}

}  // namespace
}  // namespace vr::uitest
