// The hands on the real rig: every hand action reaches a name the controller offers, and the
// clips call the game back at their moments (the place's use, the throw's release and end, the
// strike's return, the punch resets).
#include <gtest/gtest.h>

#include "game/customers/customer.h"
#include "platform/core/log.h"
#include "tests/game/tools/tools_scene.h"

namespace vr::game {
namespace {

using testing::ToolsScene;

// Warnings the hands' animator gave: a name the code uses and the controller lacks.
int HandsWarnings() {
    int n = 0;
    for (const LogRecord& r : Log::Records())
        if (r.level == LogLevel::Warning && r.text.find("Hands") != std::string::npos) ++n;
    return n;
}

struct ParameterCase {
    const char* operation;
    void (FPSHandsAnimatorController::*call)();
    const char* parameter;
    bool value;
    const char* untouched;  // a neighbour the operation must leave set, or nullptr
};

const ParameterCase kParameterCases[] = {
    {"StartHoldingItem", &FPSHandsAnimatorController::StartHoldingItem, "isHoldingItem", true, nullptr},
    {"StoptHoldingItem", &FPSHandsAnimatorController::StoptHoldingItem, "isHoldingItem", false, nullptr},
    {"startThrow", &FPSHandsAnimatorController::startThrow, "Throwing", true, nullptr},
    {"stopThrow", &FPSHandsAnimatorController::stopThrow, "Throwing", false, nullptr},
    {"Punch", &FPSHandsAnimatorController::Punch, "Punch", true, nullptr},
    {"Punching", &FPSHandsAnimatorController::Punching, "Punching", true, nullptr},
    {"ResetPunching", &FPSHandsAnimatorController::ResetPunching, "Punching", false, "Punch"},
    {"ResetPunchBool", &FPSHandsAnimatorController::ResetPunchBool, "Punch", false, "Punching"},
    {"StartWalking", &FPSHandsAnimatorController::StartWalking, "isWalking", true, nullptr},
    {"StopWalking", &FPSHandsAnimatorController::StopWalking, "isWalking", false, nullptr},
};

TEST(HandsAnimator, EveryActionSetsItsParameterOnTheAuthoredController) {
    ToolsScene scene;
    ASSERT_TRUE(scene.hands && scene.animator);
    Animator& a = *scene.animator;
    for (const ParameterCase& c : kParameterCases) {
        SCOPED_TRACE(c.operation);
        a.SetBool(c.parameter, !c.value);
        if (c.untouched) a.SetBool(c.untouched, true);
        (scene.hands->*c.call)();
        EXPECT_EQ(a.GetBool(c.parameter), c.value);
        if (c.untouched) {
            EXPECT_TRUE(a.GetBool(c.untouched));
        }
    }
    scene.hands->ResetPunchAndPunching();
    EXPECT_FALSE(a.GetBool("Punch"));
    EXPECT_FALSE(a.GetBool("Punching"));
    EXPECT_EQ(HandsWarnings(), 0) << "every name the driver uses is in the controller";
}

TEST(HandsAnimator, StatesPlayedByNameStartOnTheNextFrame) {
    struct Case {
        void (FPSHandsAnimatorController::*call)();
        const char* state;
    };
    const Case cases[] = {
        {&FPSHandsAnimatorController::Punch, "Punch"},
        {&FPSHandsAnimatorController::Punching, "Punching"},
        {&FPSHandsAnimatorController::SwingItem, "Swing"},
        {&FPSHandsAnimatorController::PlayPlacingAnimation, "Place"},
        {&FPSHandsAnimatorController::PlayHeadPhoneDance, "Place"},  // the same state as placing
    };
    for (const Case& c : cases) {
        ToolsScene scene;
        ASSERT_TRUE(scene.hands);
        SCOPED_TRACE(c.state);
        EXPECT_EQ(scene.HandsState(), "Idle");
        (scene.hands->*c.call)();
        scene.world.Step();
        EXPECT_EQ(scene.HandsState(), c.state);
        EXPECT_EQ(HandsWarnings(), 0);
    }
}

TEST(HandsAnimator, APickClearsAPunchStillSetBeforeTheItemArrives) {
    ToolsScene scene;
    scene.animator->SetBool("Punch", true);
    scene.animator->SetBool("Punching", true);
    scene.AimAtTool("Headphone");
    scene.detection->PikBox();
    EXPECT_FALSE(scene.animator->GetBool("Punch"));
    EXPECT_FALSE(scene.animator->GetBool("Punching"));
    EXPECT_TRUE(scene.animator->GetBool("isHoldingItem"));
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.HandsState(), "Hold");
}

// The place clip uses the tool at full stretch, 0.45 s in; the headphones then go on the customer.
TEST(HandsAnimator, ThePlaceAnimationUsesTheHeldToolAtItsReach) {
    ToolsScene scene;
    scene.PickAndFace("Headphone");
    PlayerDetection& d = *scene.detection;
    d.startUsingItem();
    scene.world.Advance(0.4);
    EXPECT_EQ(scene.HandsState(), "Place");
    EXPECT_FALSE(d.isUsingItem);
    EXPECT_EQ(scene.CustomerState(), "Breathing Idle");
    scene.world.Advance(0.1);
    EXPECT_TRUE(d.isUsingItem);
    EXPECT_EQ(scene.CustomerState(), "Chicken Dance");
    // The arm comes back and the hands wait in the holding pose.
    scene.world.Advance(0.8);
    EXPECT_EQ(scene.HandsState(), "Hold");
}

TEST(HandsAnimator, TheThrowLetsGoOnTheForwardSwingAndEndsItself) {
    ToolsScene scene;
    Item* helmet = scene.ItemOf("Helmet");  // found under the table, so before the pick
    ASSERT_TRUE(helmet);
    scene.Pick("Helmet");
    Transform* anchor = &scene.detection->ItemPikPos->transform();
    scene.AimAt(scene.camera->transform()->position() + Vec3{0, -0.3f, -3});
    scene.detection->ThrowBox();
    scene.world.Advance(0.3);
    EXPECT_EQ(scene.HandsState(), "Throw");
    EXPECT_EQ(helmet->transform()->parent(), anchor) << "still winding up";
    EXPECT_TRUE(scene.animator->GetBool("Throwing"));
    scene.world.Advance(0.12);
    EXPECT_NE(helmet->transform()->parent(), anchor) << "released";
    scene.world.Advance(0.4);
    EXPECT_FALSE(scene.animator->GetBool("Throwing"));
    scene.world.Advance(0.3);
    EXPECT_NE(scene.HandsState(), "Throw");
}

// Five bare-hand punches a second apart (the sixth with the customer gone): each plays once and
// clears its own flag before its end, so the next one starts afresh.
TEST(HandsAnimator, EachBareHandPunchPlaysOnceAndResetsItself) {
    ToolsScene scene;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        scene.hands->Punching();
        scene.world.Step();
        EXPECT_EQ(scene.HandsState(), "Punching");
        scene.world.Advance(0.4);
        EXPECT_TRUE(scene.animator->GetBool("Punching"));
        scene.world.Advance(0.1);
        EXPECT_FALSE(scene.animator->GetBool("Punching"));
        scene.world.Advance(0.5);
        EXPECT_EQ(scene.HandsState(), "Idle");
    }
}

// The glove's jab hands the glove back on contact, 0.3 s in, and clears "Punch" just before its end.
TEST(HandsAnimator, TheArmedPunchReturnsTheGloveOnContact) {
    ToolsScene scene;
    scene.PickAndFace("BoxingGlove");
    scene.detection->startUsingItem();  // a glove is used at once
    ASSERT_TRUE(scene.detection->isUsingItem);
    scene.hands->Punch();
    scene.world.Advance(0.25);
    EXPECT_FALSE(scene.AtSlot("BoxingGlove"));
    scene.world.Advance(0.1);
    EXPECT_TRUE(scene.AtSlot("BoxingGlove"));
    EXPECT_TRUE(scene.animator->GetBool("Punch"));
    scene.world.Advance(0.25);
    EXPECT_FALSE(scene.animator->GetBool("Punch"));
}

TEST(HandsAnimator, ABatSwingReportsTheHurtOnlyForAManOrAWoman) {
    struct Case {
        bool male, female;
        bool reported;
    };
    for (Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "male " << c.male << " female " << c.female);
        ToolsScene scene;
        Item* bat = scene.ItemOf("BaseballBat");
        ASSERT_TRUE(bat);
        scene.PickAndFace("BaseballBat");
        scene.First()->isMale = c.male;
        scene.First()->isFemale = c.female;
        scene.WaitForReport(QuestObjectiveType::UseItem, bat->features);
        scene.hands->SwingItem();
        EXPECT_EQ(scene.ReportArrived(), c.reported);
        scene.world.Step();
        EXPECT_EQ(scene.HandsState(), "Swing");
    }
}

// SwingItem both sets the trigger and plays the state: the trigger must not swing a second time.
TEST(HandsAnimator, OneSwingSwingsOnce) {
    ToolsScene scene;
    scene.hands->SwingItem();
    int swings = 0;
    std::string last = scene.HandsState();
    for (int i = 0; i < 180; ++i) {
        scene.world.Step();
        std::string now = scene.HandsState();
        if (now == "Swing" && last != "Swing") ++swings;
        last = now;
    }
    EXPECT_EQ(swings, 1);
    EXPECT_EQ(last, "Idle");
}

TEST(HandsAnimator, WalkingBobsTheArmsAndStoppingSettlesThem) {
    ToolsScene scene;
    GameObject* arm = scene.world.Find("Player/Main Camera/Hands/Model/RightArm");
    ASSERT_TRUE(arm);
    scene.hands->StartWalking();
    scene.world.Advance(0.3);
    EXPECT_EQ(scene.HandsState(), "Walk");
    float lowest = 1, highest = -1;
    for (int i = 0; i < 48; ++i) {
        scene.world.Step();
        lowest = std::min(lowest, arm->transform().localPosition.y);
        highest = std::max(highest, arm->transform().localPosition.y);
    }
    EXPECT_GT(highest - lowest, 0.01f);
    scene.hands->StopWalking();
    scene.world.Advance(0.3);
    EXPECT_EQ(scene.HandsState(), "Idle");
}

TEST(HandsAnimator, TheStrikeReturnWithTheCustomerGoneDoesNothing) {
    ToolsScene scene;
    scene.PickAndFace("BoxingGlove");
    Customer* customer = scene.First();
    scene.world.Destroy(customer->gameObject());
    scene.world.Step();
    EXPECT_FALSE(scene.detection->customerInFront);
    scene.WaitForReport(QuestObjectiveType::UseItem, Features::BoxingGlove);
    scene.hands->returnKnuckleORBoxingGloveFromCustomer();
    scene.hands->SwingItem();
    EXPECT_FALSE(scene.ReportArrived());
    EXPECT_FALSE(scene.AtSlot("BoxingGlove")) << "nobody handed it back";
    scene.world.Advance(1.5);
    EXPECT_EQ(scene.HandsState(), "Hold");
}

}  // namespace
}  // namespace vr::game
