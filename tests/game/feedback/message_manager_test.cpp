// Messages and objective panels on the real gameplay scene, timed on the simulated clock.
#include "game/feedback/message_manager.h"

#include <gtest/gtest.h>

#include "platform/ui/panel_animator.h"
#include "tests/game/state/gameplay_scene.h"

namespace vr::game {
namespace {

using testing::GameplayScene;

// Checks when messages and objective panels appear and disappear in the real gameplay scene. The
// fixture owns the scene and borrows the manager from it, then runs one frame so that the delays
// counted in the tests start from there. Each test calls the manager, advances the clock to
// shortly before and shortly after a deadline, and reads the panels' active state. Panels and
// texts are separate references, which some tests clear on purpose.
class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MessageManager::instance);
        messages = MessageManager::instance.Get();
        ASSERT_TRUE(messages->messagePanel && messages->messageText && messages->objPanel &&
                    messages->objectiveText && messages->bigObjectivePanel && messages->bigObjectiveText);
        scene.world.Step();
    }
    bool MessageShown() const { return messages->messagePanel->activeSelf(); }

    GameplayScene scene;
    MessageManager* messages = nullptr;
};

// Counted from the fixture's first frame, the checks fall at 1.95, 2.05, 2.45 and 2.55 s, on both
// sides of the text at 2 s and the panel at 2.5 s.
TEST_F(MessageManagerTest, TheOpeningObjectiveGetsItsTextAtTwoSecondsAndOpensHalfASecondLater) {
    GameObject* panel = messages->objPanel.Get();
    EXPECT_FALSE(panel->activeSelf());
    scene.world.Advance(1.95);
    EXPECT_NE(messages->objectiveText->text, "Complete the task!");
    scene.world.Advance(0.1);
    EXPECT_EQ(messages->objectiveText->text, "Complete the task!");
    EXPECT_FALSE(panel->activeSelf());
    scene.world.Advance(0.4);
    EXPECT_FALSE(panel->activeSelf());
    scene.world.Advance(0.1);
    EXPECT_TRUE(panel->activeSelf());
    auto* animator = panel->GetComponent<PanelAnimator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->isPlaying());
}

TEST_F(MessageManagerTest, EachOperationShowsItsColourAndTheLineHidesAfterThreeSeconds) {
    struct Case {
        void (MessageManager::*show)(const std::string&);
        Color color;
    };
    const Case cases[] = {{&MessageManager::ShowMessage, Color{1, 1, 1, 1}},
                          {&MessageManager::ShowWarning, Color{1, 0, 0, 1}},
                          {&MessageManager::ShowCompleteMessage, Color{0, 1, 0, 1}}};
    MessageManager* manager = messages;
    for (const Case& c : cases) {
        (manager->*c.show)("Hello there");
        EXPECT_TRUE(MessageShown());
        EXPECT_EQ(messages->messageText->text, "Hello there");
        EXPECT_EQ(messages->messageText->color, c.color);
        // Stops at 2.98 s and then at 3.02 s, on both sides of the 3 s limit. The line is hidden
        // again before the next case starts.
        scene.world.Advance(2.98);
        EXPECT_TRUE(MessageShown());
        scene.world.Advance(0.04);
        EXPECT_FALSE(MessageShown());
    }
}

// Timers are not cancelled by a newer message. "one" starts at 0 and "two" at 2 s, so the panel
// closes at 3 s, only one second into "two", and the second timer fires at 5 s.
TEST_F(MessageManagerTest, AnEarlierMessagesTimerHidesALaterOneEarlyAndTheLatersTimerStillRuns) {
    messages->ShowMessage("one");
    scene.world.Advance(2.0);
    messages->ShowWarning("two");
    // Replaced at once.
    EXPECT_EQ(messages->messageText->text, "two");
    EXPECT_EQ(messages->messageText->color, (Color{1, 0, 0, 1}));
    scene.world.Advance(0.98);
    EXPECT_TRUE(MessageShown());
    scene.world.Advance(0.04);
    EXPECT_FALSE(MessageShown());  // the first message's 3 s are up

    // Shown again by hand: the second message's routine still hides it 3 s after "two".
    scene.world.Advance(0.5);
    messages->messagePanel->SetActive(true);
    // The clock stands at 3.52 s here, so this reaches 4.94 s and the next step 5.02 s, around the
    // second timer's 5 s.
    scene.world.Advance(1.42);
    EXPECT_TRUE(MessageShown());
    scene.world.Advance(0.08);
    EXPECT_FALSE(MessageShown());
}

TEST_F(MessageManagerTest, AMessageWithoutItsPanelOrTextIsDropped) {
    messages->messageText->SetText("before");
    // Keeps a hold on the text, which is needed both to see that it did not change and to find its
    // panel again.
    Ref<Text> text = messages->messageText;
    messages->messagePanel = nullptr;
    messages->ShowWarning("lost");
    EXPECT_EQ(text->text, "before");

    // The panel is put back before the text is cleared, because MessageShown reads it and so that
    // only the text is missing this time.
    messages->messagePanel = Ref<GameObject>(text->gameObject()->transform().parent()->gameObject());
    messages->messageText = nullptr;
    messages->ShowMessage("lost too");
    EXPECT_FALSE(MessageShown());
}

// The two panels keep separate delays. The big one opens between 0.72 and 0.78 s, while the small
// one, asked for first but with the longer delay, is still closed at 0.78 s and open at 1.02 s.
TEST_F(MessageManagerTest, ObjectiveTextsChangeAtOnceWhileThePanelsWaitForTheirDelay) {
    messages->OpenObjectivePanel("Scan the customer", 1.0f);
    messages->OpenBigObjectivePanel("Approve three customers", 0.75f);
    EXPECT_EQ(messages->objectiveText->text, "Scan the customer");
    EXPECT_EQ(messages->bigObjectiveText->text, "Approve three customers");
    scene.world.Advance(0.72);
    EXPECT_FALSE(messages->bigObjectivePanel->activeSelf());
    scene.world.Advance(0.06);
    EXPECT_TRUE(messages->bigObjectivePanel->activeSelf());
    EXPECT_FALSE(messages->objPanel->activeSelf());
    scene.world.Advance(0.24);
    EXPECT_TRUE(messages->objPanel->activeSelf());
    // Nothing hides the big panel by itself.
    scene.world.Advance(5);
    EXPECT_TRUE(messages->bigObjectivePanel->activeSelf());
}

// The newcomer's whole object is destroyed, not just its component, and the instance still points
// to the first manager.
TEST_F(MessageManagerTest, ASecondManagerRemovesItsObjectAndTheFirstKeepsTheSlot) {
    GameObject* extra = scene.world.CreateObject("ExtraMessages");
    Ref<GameObject> extraRef = extra;
    extra->AddComponent<MessageManager>();
    scene.world.Step();
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(MessageManager::instance.Get(), messages);
}

TEST_F(MessageManagerTest, DelaysRunOnGameTimeSoSlowMotionLengthensThem) {
    scene.world.time.timeScale = 0.5f;
    messages->ShowMessage("slow");
    // At half speed 5.9 real seconds are 2.95 game seconds, just short of the limit, and 6.1 are
    // 3.05, just past it.
    scene.world.Advance(5.9);
    EXPECT_TRUE(MessageShown());
    scene.world.Advance(0.2);
    EXPECT_FALSE(MessageShown());
}

}  // namespace
}  // namespace vr::game
