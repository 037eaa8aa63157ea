// The customer's reactions on the real gameplay scene: the head-worn dances ending on their clip
// events, the reaction lines and their odds, the punch cycle, strike hits, the razor and trimmer
// timings, and return steps that outlive their customer or their item.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/customers/customer.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/scene/scene_manager.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

// The gameplay scene with the first customer standing ready in front of the guard.
class Reactions : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<PlayerScene>(11);
        ASSERT_TRUE(scene->AdvanceUntil([&] { return scene->FirstReady(); }, 20));
        customer = scene->manager->firstCustomer;
        ASSERT_TRUE(customer);
        detection = scene->detection;
        quests = AC_QuestManager::instance.Get();
        ASSERT_TRUE(quests && quests->notificationText && quests->notificationIcon);
        quests->notificationText->SetText("");
        recorder = AudioSystem::Of(scene->world).recorder();
        ASSERT_TRUE(recorder);
        recorder->Clear();
    }

    World& world() { return scene->world; }
    Animator& body() { return *customer->animator(); }
    std::string State() { return body().GetCurrentStateName(0); }
    std::string Line() const { return quests->notificationText->text; }
    void Step(double seconds) { world().Advance(seconds); }
    // Times measured from a mark, so that frame rounding does not pile up over a long sequence.
    void Mark() { mark = world().time.time; }
    void At(double sinceMark) { world().Advance(mark + sinceMark - world().time.time); }

    // When, after a state starts, its clip calls `function`.
    float EventTime(const std::string& state, const std::string& function) {
        const AnimatorLayer& layer = body().controllerAsset()->layers[0];
        int i = layer.FindState(state);
        EXPECT_GE(i, 0) << state;
        if (i < 0) return 0;
        for (const AnimationEvent& e : layer.states[size_t(i)].clip->events)
            if (e.function == function) return e.time;
        ADD_FAILURE() << state << " never calls " << function;
        return 0;
    }

    std::unique_ptr<PlayerScene> scene;
    Ref<Customer> customer;
    PlayerDetection* detection = nullptr;
    AC_QuestManager* quests = nullptr;
    HeadlessAudioBackend* recorder = nullptr;
    double mark = 0;
};

// ---- head-worn tools ---------------------------------------------------------------------------

struct HeadWorn {
    const char* tool;
    void (Customer::*start)();
    const char* state;
    const char* returnStep;
    Ref<GameObject> Customer::*copy;
    bool copyStaysOn;
};

const HeadWorn kHeadWorn[] = {
    {"Headphone", &Customer::StartHeadPhoneDance, "Chicken Dance", "ReturnHeadPhone", &Customer::headPhone,
     false},
    {"FaceLock", &Customer::StartFacelockDance, "FaceLock", "ReturnFacelock", &Customer::facelock, true},
    {"HorseMask", &Customer::StartHorseFaceDance, "HorseFace", "ReturnHorseFace", &Customer::horseMask, true},
    {"DrunkMeter", &Customer::StartDrunkMeterDance, "DrunkMeter", "ReturnDrunkMeter", &Customer::drunkMeter,
     false},
    {"FeverChecker", &Customer::StartFeverCheckDance, "DrunkMeter", "ReturnFeverCheck", &Customer::feverCheck,
     false},
    {"Helmet", &Customer::StartHelmetDance, "Helmet", "ReturnHelmet", &Customer::helmet, true},
};

// The tool leaves the hand while the customer wears its copy, and the end of the dance (the clip's
// event, not a timer of ours) puts the tool back on its slot and the guard back to aiming.
TEST_F(Reactions, HeadWornDanceHandsTheToolBackWhenItsClipEnds) {
    for (const HeadWorn& c : kHeadWorn) {
        SCOPED_TRACE(c.tool);
        GameObject* tool = scene->Tool(c.tool);  // found by its place on the table
        ASSERT_TRUE(tool);
        scene->Pick(c.tool);
        ASSERT_TRUE(detection->isPickingItem);
        quests->notificationText->SetText("");

        ((*customer).*c.start)();
        Step(0.05);
        EXPECT_EQ(State(), c.state);
        EXPECT_TRUE(((*customer).*c.copy)->activeSelf());
        EXPECT_FALSE(tool->activeSelf()) << "the hand's tool is hidden while the customer wears it";

        const float end = EventTime(c.state, c.returnStep);
        Step(end - 0.1);
        EXPECT_TRUE(detection->isPickingItem) << "returned before the dance ended";
        Step(0.1);
        EXPECT_FALSE(detection->isPickingItem);
        EXPECT_TRUE(detection->isDetecting);
        EXPECT_TRUE(tool->activeSelf());
        EXPECT_EQ(State(), Customer::kBreathingIdle);
        EXPECT_EQ(((*customer).*c.copy)->activeSelf(), c.copyStaysOn);
        Step(0.1);
        EXPECT_TRUE(scene->AtSlot(c.tool));
        // Clean slate for the next tool.
        for (Ref<GameObject> Customer::*copy : {&Customer::facelock, &Customer::horseMask, &Customer::helmet})
            ((*customer).*copy)->SetActive(false);
        Step(0.5);
    }
}

// The two share one dance whose end calls both return steps: only the one whose tool started it
// acts, so the guard gets one line and the other copy is left alone.
TEST_F(Reactions, SharedDanceEndsOnlyTheReactionThatStartedIt) {
    customer->StartFeverCheckDance();
    Step(0.05);
    customer->drunkMeter->SetActive(true);  // a stray copy the fever check must not touch
    int notices = 0;
    std::string before = Line();
    Step(EventTime("DrunkMeter", "ReturnFeverCheck") + 0.1);
    EXPECT_FALSE(customer->feverCheck->activeSelf());
    EXPECT_TRUE(customer->drunkMeter->activeSelf());
    for (const char* l : {"He Clear Healthy!", "He is very Sick!"}) notices += Line() == l;
    EXPECT_EQ(notices, 1) << Line();
    EXPECT_EQ(recorder->Count("notification_success") + recorder->Count("notification_wrong"), 1);
}

TEST_F(Reactions, HorseMaskThenHelmetLeavesOnlyTheHelmetAndTheFaceLockThroughBoth) {
    auto dance = [&](void (Customer::*start)(), const char* state, const char* step) {
        (customer.Get()->*start)();
        Step(0.05);
        Step(EventTime(state, step) + 0.1);
    };
    dance(&Customer::StartFacelockDance, "FaceLock", "ReturnFacelock");
    dance(&Customer::StartHorseFaceDance, "HorseFace", "ReturnHorseFace");
    EXPECT_TRUE(customer->horseMask->activeSelf());
    EXPECT_FALSE(customer->helmet->activeSelf());

    customer->StartHelmetDance();
    Step(1.0);
    EXPECT_TRUE(customer->horseMask->activeSelf() && customer->helmet->activeSelf())
        << "the mask comes off only when the helmet's dance is over";
    Step(EventTime("Helmet", "ReturnHelmet"));
    EXPECT_TRUE(customer->helmet->activeSelf());
    EXPECT_FALSE(customer->horseMask->activeSelf());
    EXPECT_TRUE(customer->facelock->activeSelf());

    // And back: the mask replaces the helmet.
    dance(&Customer::StartHorseFaceDance, "HorseFace", "ReturnHorseFace");
    EXPECT_TRUE(customer->horseMask->activeSelf());
    EXPECT_FALSE(customer->helmet->activeSelf());
}

// ---- reaction lines ----------------------------------------------------------------------------

struct LineStep {
    const char* name;
    void (Customer::*step)();
    const Customer::ReactionLines* lines;
};

const LineStep kDrawnLines[] = {
    {"HorseFace", &Customer::ReturnHorseFace, &Customer::kHorseFaceLines},
    {"FeverCheck", &Customer::ReturnFeverCheck, &Customer::kFeverCheckLines},
    {"Helmet", &Customer::ReturnHelmet, &Customer::kHelmetLines},
    {"Razor", &Customer::ReturnRazor, &Customer::kNewLookLines},
    {"Trimmer", &Customer::ReturnTrimmer, &Customer::kNewLookLines},
    {"DrunkMeter", &Customer::ReturnDrunkMeter, &Customer::kDrunkMeterLines},
};

// Each return step draws 0..99 from the world's generator: 51 and up is the positive line. A
// mirror of the generator predicts every draw, and over many draws about 49 in 100 are positive.
TEST_F(Reactions, DrawnLinesFollowTheDrawAndTheCustomersSex) {
    constexpr int kDraws = 1000;
    for (const LineStep& s : kDrawnLines) {
        for (bool male : {true, false}) {
            SCOPED_TRACE(std::string(s.name) + (male ? " male" : " female"));
            customer->isMale = male;
            customer->isFemale = !male;
            world().random.Seed(1234);
            Random mirror = world().random;
            int positives = 0;
            for (int i = 0; i < kDraws; ++i) {
                const bool positive = mirror.Range(0, 100) >= 51;
                (customer.Get()->*s.step)();
                const char* expected = male ? (positive ? s.lines->malePositive : s.lines->maleNegative)
                                            : (positive ? s.lines->femalePositive : s.lines->femaleNegative);
                ASSERT_EQ(Line(), expected) << "draw " << i;
                ASSERT_EQ(quests->notificationIcon->sprite,
                          positive ? quests->positiveIcon : quests->negativeIcon);
                positives += positive;
            }
            EXPECT_NEAR(positives / double(kDraws), 0.49, 0.05);
        }
    }
}

TEST_F(Reactions, ACustomerOfNeitherSexGetsNoLineAndBothSexesGetBothFixedLines) {
    customer->isMale = false;
    customer->isFemale = false;
    for (const LineStep& s : kDrawnLines) (customer.Get()->*s.step)();
    customer->ReturnHeadPhone();
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(recorder->Count("notification_success") + recorder->Count("notification_wrong"), 0);

    customer->isMale = true;
    customer->isFemale = true;
    customer->ReturnHeadPhone();
    EXPECT_EQ(recorder->Count("notification_success"), 2) << "one box for each line";
    EXPECT_EQ(Line(), "She likes the Music") << "the second replaces the first";
    // A drawn line has a single pick, and the male one wins.
    customer->ReturnHelmet();
    const auto& h = Customer::kHelmetLines;
    EXPECT_TRUE(Line() == h.malePositive || Line() == h.maleNegative) << Line();
    customer->ReturnFacelock();
    EXPECT_TRUE(Line() == h.malePositive || Line() == h.maleNegative) << "the face lock says nothing";
}

// ---- bare hands and strike tools ---------------------------------------------------------------

// Punches 4.2 s apart, through the guard's punch (which finds the reaction by name). Each lands
// 0.6 s after the punch; 3 s after landing "KnockOut" and "Hit" are cleared and the punch button
// comes back half a second later.
TEST_F(Reactions, SixPunchesRunHitKnockOutNothingTwice) {
    enum Outcome { kHitReaction, kKnockOut, kNothing };
    const Outcome expected[] = {kHitReaction, kKnockOut, kNothing, kHitReaction, kKnockOut, kNothing};
    ASSERT_FALSE(customer->hurtSounds.empty());
    auto CriesHeard = [&] {
        int n = 0;
        for (const std::string& clip : customer->hurtSounds) n += recorder->Count(clip);
        return n;
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        recorder->Clear();
        // What the guard's punch does, by the same name.
        detection->PunchBtnOff();
        Mark();
        ASSERT_TRUE(customer->gameObject()->SendMessage("ReceiveHit"));
        At(0.57);
        EXPECT_EQ(recorder->Count("punch1") + recorder->Count("punch2"), 0) << "landed early";
        At(0.63);
        EXPECT_EQ(recorder->Count("punch1"), expected[i] == kHitReaction ? 1 : 0);
        EXPECT_EQ(recorder->Count("punch2"), expected[i] == kKnockOut ? 1 : 0);
        EXPECT_EQ(CriesHeard(), expected[i] == kKnockOut ? 1 : 0);
        EXPECT_EQ(body().GetBool("KnockOut"), expected[i] == kKnockOut);
        At(0.8);  // past the cross-fade into the reaction
        if (expected[i] == kHitReaction) {
            EXPECT_EQ(State(), "HitReaction_Forward");
        } else if (expected[i] == kKnockOut) {
            EXPECT_EQ(State(), "Knocked Out");
        }

        At(3.56);
        EXPECT_EQ(body().GetBool("KnockOut"), expected[i] == kKnockOut) << "reset early";
        body().SetBool("Hit", true);  // only ever cleared: stands for a clip that raised it
        At(3.64);
        EXPECT_FALSE(body().GetBool("Hit"));
        EXPECT_FALSE(body().GetBool("KnockOut"));
        At(4.07);
        EXPECT_FALSE(detection->punchBtn->activeSelf());
        At(4.13);
        EXPECT_TRUE(detection->punchBtn->activeSelf());
        // The knock-out's get-up has to be over before the next punch.
        ASSERT_TRUE(scene->AdvanceUntil([&] { return customer->IsBreathingIdlePlaying(); }, 8));
    }
}

TEST_F(Reactions, StrikeHitKnocksOutOnlyACustomerStandingReady) {
    customer->StartHeadPhoneDance();
    Step(0.1);
    detection->isUsingItem = true;
    customer->ReceiveBoxingOrKnuckleHit();
    Step(0.05);
    EXPECT_FALSE(body().GetBool("KnockOut")) << "a dancing customer ignores the blow";
    EXPECT_TRUE(detection->isUsingItem);

    ASSERT_TRUE(scene->AdvanceUntil([&] { return customer->IsBreathingIdlePlaying(); }, 8));
    detection->isUsingItem = true;
    customer->ReceiveBoxingOrKnuckleHit();
    EXPECT_TRUE(body().GetBool("KnockOut"));
    EXPECT_FALSE(detection->isUsingItem) << "the panel's reset ran";
}

TEST_F(Reactions, StrikeReturnNeedsAToolInUseOrAStrikeToolEverPicked) {
    customer->isMale = true;
    customer->isFemale = true;
    // Empty hands and no strike tool ever: nothing.
    customer->ReturnBoxingGloveOrKnuckleInPlayerHand();
    EXPECT_EQ(Line(), "");

    GameObject* glove = scene->Tool("BoxingGlove");
    ASSERT_TRUE(glove);
    scene->Pick("BoxingGlove");
    ASSERT_TRUE(detection->boxingKnuckleORBatIsPicked);
    glove->SetActive(false);
    customer->ReturnBoxingGloveOrKnuckleInPlayerHand();
    EXPECT_EQ(Line(), "She will call Police");
    EXPECT_EQ(quests->notificationIcon->sprite, quests->negativeIcon);
    EXPECT_EQ(recorder->Count("notification_wrong"), 2);
    EXPECT_TRUE(glove->activeSelf());
    EXPECT_FALSE(detection->isPickingItem);
    Step(0.1);
    EXPECT_TRUE(scene->AtSlot("BoxingGlove"));
}

// ---- razor and trimmer -------------------------------------------------------------------------

// Three pieces with the middle one unset and 1 s between pieces: the first goes at once, the third
// 1 s later, the pain 1 s after that and the return step 0.3 s after the pain.
TEST_F(Reactions, RazorTakesPiecesOneASecondSkipsUnsetOnesAndReturnsAfterThePain) {
    std::vector<Ref<GameObject>> hair = customer->hairPartsToRemove;
    ASSERT_GE(hair.size(), 3u);
    for (auto& h : hair) ASSERT_TRUE(h && h->activeSelf());
    customer->hairPartsToRemove = {hair[0], Ref<GameObject>(), hair[2]};
    customer->delayTime = 1;
    detection->isPickingItem = true;  // the return step is what puts the guard back to aiming

    Mark();
    customer->StartRazor();
    EXPECT_TRUE(customer->Razor->activeSelf());
    EXPECT_FALSE(hair[0]->activeSelf());
    EXPECT_TRUE(hair[2]->activeSelf());
    EXPECT_TRUE(customer->hairCutParticle->activeSelf());
    EXPECT_EQ(recorder->Count(customer->razorCutSound), 1);
    At(0.05);
    EXPECT_EQ(State(), "Talk");

    At(0.97);
    EXPECT_TRUE(hair[2]->activeSelf()) << "the unset piece must not cut the wait short";
    At(1.03);
    EXPECT_FALSE(hair[2]->activeSelf());
    EXPECT_TRUE(hair[1]->activeSelf()) << "not in the list, not cut";
    EXPECT_EQ(recorder->Count(customer->razorCutSound), 2);

    At(1.97);
    EXPECT_TRUE(customer->Razor->activeSelf());
    EXPECT_EQ(recorder->Count(customer->ohNoSound), 0);
    At(2.03);
    EXPECT_FALSE(customer->Razor->activeSelf());
    EXPECT_FALSE(customer->hairCutParticle->activeSelf());
    EXPECT_EQ(recorder->Count(customer->ohNoSound), 1);
    At(2.1);
    EXPECT_EQ(State(), "InPain");

    // The return step comes 1.3 s after the third piece.
    At(2.27);
    EXPECT_TRUE(detection->isPickingItem);
    EXPECT_EQ(Line(), "");
    At(2.33);
    EXPECT_FALSE(detection->isPickingItem);
    EXPECT_NE(Line(), "");
    EXPECT_EQ(State(), Customer::kBreathingIdle);
    EXPECT_FALSE(detection->punchBtn->activeSelf()) << "the punch button waits for another step";
}

TEST_F(Reactions, RemovalWithNothingToRemoveGoesStraightToPainAndReturns) {
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<bool()> copyOn;
    };
    const Case cases[] = {
        {"razor",
         [&] {
             customer->hairPartsToRemove.clear();
             customer->StartRazor();
         },
         [&] { return customer->Razor->activeSelf(); }},
        {"trimmer",
         [&] {
             customer->eyeBrowPartsToRemove.clear();
             customer->StartTrimmer();
         },
         [&] { return customer->trimmer->activeSelf(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->Clear();
        detection->isPickingItem = true;
        Mark();
        c.start();
        EXPECT_FALSE(c.copyOn());
        EXPECT_EQ(recorder->Count(customer->ohNoSound), 1);
        At(0.27);
        EXPECT_TRUE(detection->isPickingItem);
        At(0.33);
        EXPECT_FALSE(detection->isPickingItem);
        Step(2.0);
    }
}

TEST_F(Reactions, TrimmerKeepsItsEffectOnBetweenBrowsAndEndsTheHum) {
    std::vector<Ref<GameObject>> brows = customer->eyeBrowPartsToRemove;
    ASSERT_EQ(brows.size(), 2u);
    GameObject* effect = customer->eyeBrowsCutParticle->gameObject();
    Mark();
    customer->StartTrimmer();
    EXPECT_TRUE(customer->trimmer->activeSelf());
    EXPECT_FALSE(brows[0]->activeSelf());
    EXPECT_TRUE(brows[1]->activeSelf());
    At(0.97);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(brows[1]->activeSelf());
    At(1.03);
    EXPECT_FALSE(brows[1]->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(recorder->Count(customer->trimmerCutSound), 2);
    At(2.03);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(customer->trimmer->activeSelf());
    EXPECT_TRUE(customer->trimmerAnim->isStopped());
}

// ---- return steps outliving what they act on ---------------------------------------------------

// A reaction under way when its customer is destroyed (a destination trigger, the rocket flight)
// ends with it: nothing of it runs later, and the guard is left as he was.
TEST_F(Reactions, ACustomerDestroyedMidReactionLeavesNothingPendingBehind) {
    struct Case {
        const char* name;
        void (Customer::*start)();
        float after;
    };
    const Case cases[] = {
        {"razor", &Customer::StartRazor, 1.5f},          {"trimmer", &Customer::StartTrimmer, 0.5f},
        {"razor's return", &Customer::StartRazor, 4.1f},  // four pieces: pain at 4 s, return due at 4.3
        {"punch", &Customer::ReceiveHit, 0.3f},          {"punch reset", &Customer::ReceiveHit, 1.0f},
        {"dance", &Customer::StartHeadPhoneDance, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A customer of its own each time, standing where the queue's customer stands.
        GameObject* go =
            SceneManager::Of(world())->Instantiate("Customer_1", Vec3{0, 0, -4.5f}, Quat{1, 0, 0, 0});
        ASSERT_TRUE(go);
        Ref<Customer> doomed(go->GetComponent<Customer>());
        ASSERT_TRUE(doomed);
        Step(0.05);
        quests->notificationText->SetText("");
        detection->isPickingItem = true;
        detection->punchBtn->SetActive(false);
        (doomed.Get()->*c.start)();
        Step(c.after);
        world().Destroy(go);
        Step(0.05);
        ASSERT_FALSE(doomed);
        Step(6);
        EXPECT_TRUE(detection->isPickingItem) << "a return step ran for a customer that is gone";
        EXPECT_FALSE(detection->punchBtn->activeSelf()) << "the punch reset ran for a customer that is gone";
        EXPECT_EQ(Line(), "");
        detection->isPickingItem = false;
    }
}

// The tool broke or was destroyed while the customer still wore its copy: the return step finds
// no item and only the customer's half runs.
TEST_F(Reactions, AReturnStepWhoseItemIsGoneStillEndsTheReaction) {
    GameObject* tool = scene->Tool("Headphone");
    ASSERT_TRUE(tool);
    scene->Pick("Headphone");
    customer->StartHeadPhoneDance();
    Step(0.5);
    world().Destroy(tool);
    Step(0.05);
    ASSERT_FALSE(detection->lastPickedItem);
    Step(EventTime("Chicken Dance", "ReturnHeadPhone"));
    EXPECT_FALSE(customer->headPhone->activeSelf());
    EXPECT_EQ(State(), Customer::kBreathingIdle);
    EXPECT_FALSE(detection->isPickingItem);
}

}  // namespace
}  // namespace vr::game
