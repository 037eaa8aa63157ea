// The razor and the trimmer on the real scene: the tool flies onto the customer's own copy, is back
// on its slot a second later, and the copy takes the hair or the brows piece by piece. The trimmer
// hums from a second after its pick until the trimming ends or it is thrown.
#include "game/tools/razor_trimmer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/tools/tool_timeline.h"

namespace vr::game {
namespace {

using testing::Aiming;
using testing::Timeline;
using testing::ToolsScene;

// The pointers to members choose which Customer fields a case reads, so one test body serves both
// tools. The order of the pieces vector is the order in which the test expects them to vanish.
struct RemovalCase {
    const char* tool;
    Features feature;
    Ref<GameObject> Customer::*copy;
    std::vector<Ref<GameObject>> Customer::*pieces;
};

const RemovalCase kRemovals[] = {
    {"Razor", Features::Razor, &Customer::Razor, &Customer::hairPartsToRemove},
    {"Trimmer", Features::HaireMachine, &Customer::trimmer, &Customer::eyeBrowPartsToRemove},
};

class Removal : public ::testing::TestWithParam<RemovalCase> {};

// With a delay of 0.4 s and three pieces, the tool lands at 1.0 s, the pieces go at 1.0, 1.4 and
// 1.8, the last wait ends at 2.2 and the guard aims again at 2.5.
TEST_P(Removal, FliesOntoTheCopyIsBackInASecondAndThePiecesGoOneByOne) {
    const RemovalCase& c = GetParam();
    ToolsScene scene;
    GameObject* tool = scene.Tool(c.tool);
    ASSERT_TRUE(tool);
    scene.WaitForReport(QuestObjectiveType::UseItem, c.feature);
    scene.PickAndFace(c.tool);
    Customer* customer = scene.First();
    GameObject* copy = (customer->*c.copy).Get();
    ASSERT_TRUE(copy);
    // Copied by value, so the checks below keep their own list of the pieces whatever happens to
    // the customer's.
    const std::vector<Ref<GameObject>> pieces = customer->*c.pieces;
    // With fewer than two pieces the loop below would never run and the pace would go untested.
    ASSERT_GE(pieces.size(), 2u);
    for (const auto& p : pieces) ASSERT_TRUE(p && p->activeSelf());
    // Not the authored second: the pace must come from the customer's own delay.
    customer->delayTime = 0.4f;
    // Taken before the use, as the full distance against which the half-way check is measured.
    const float flight = glm::length(tool->transform().position() - copy->transform().position());

    Timeline clock(scene.world);
    clock.Mark();
    scene.detection->UseItem();
    EXPECT_EQ(customer->currentfeature, c.feature) << "from the use on";
    // The parent changes at once, while the distance to the copy closes only over the following
    // second.
    EXPECT_EQ(tool->transform().parent(), &copy->transform());

    clock.At(0.5);
    const float left = glm::length(tool->transform().position() - copy->transform().position());
    // Half-way through the flight a steady move would leave about half the distance. The wide band
    // from 20 to 80 percent allows for easing but rejects a jump at either end.
    EXPECT_LT(left, 0.8f * flight);
    EXPECT_GT(left, 0.2f * flight);
    clock.At(0.95);
    EXPECT_FALSE(scene.AtSlot(c.tool));
    EXPECT_FALSE(scene.ReportArrived());
    for (const auto& p : pieces) EXPECT_TRUE(p->activeSelf()) << "nothing is cut before the tool arrives";
    clock.At(1.05);
    EXPECT_TRUE(scene.AtSlot(c.tool));
    EXPECT_TRUE(tool->activeSelf());
    EXPECT_TRUE(copy->activeSelf()) << "the copy takes over";
    EXPECT_TRUE(scene.ReportArrived());
    // The first piece goes on arrival without a wait of its own, so the loop below starts at index
    // 1.
    EXPECT_FALSE(pieces[0]->activeSelf());
    EXPECT_EQ(customer->currentfeature, c.feature);
    EXPECT_TRUE(scene.detection->isUsingItem) << "the guard waits for the removal";

    for (size_t i = 1; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        // For the second piece this is 1.0 + 1 * 0.4 = 1.4 s, checked at 1.35 and 1.45. The delay
        // must stay above 0.1 s, or the windows of neighbouring pieces would overlap.
        const double due = 1.0 + static_cast<double>(i) * customer->delayTime;
        clock.At(due - 0.05);
        EXPECT_TRUE(pieces[i]->activeSelf());
        EXPECT_FALSE(pieces[i - 1]->activeSelf());
        clock.At(due + 0.05);
        EXPECT_FALSE(pieces[i]->activeSelf());
        for (size_t j = i + 1; j < pieces.size(); ++j) EXPECT_TRUE(pieces[j]->activeSelf());
    }
    // The pain after the last piece's wait, the return step 0.3 s after it.
    ASSERT_TRUE(scene.AdvanceUntil([&] { return Aiming(*scene.detection); }, 3));
    // Each piece is followed by a full wait, the last one included, hence size() and not size() -
    // 1.
    EXPECT_NEAR(clock.Since(), 1.0 + pieces.size() * customer->delayTime + 0.3, 0.05);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(scene.AtSlot(c.tool));
}

INSTANTIATE_TEST_SUITE_P(RazorAndTrimmer, Removal, ::testing::ValuesIn(kRemovals),
                         [](const auto& p) { return std::string(p.param.tool); });

// ---- the trimmer's hum ---------------------------------------------------------------------------

class TrimmerHum : public ::testing::Test {
protected:
    void SetUp() override {
        tool = scene.Tool("Trimmer");
        ASSERT_TRUE(tool);
        trimmer = tool->GetComponent<Trimmer>();
        ASSERT_TRUE(trimmer && trimmer->inHandLoop);
        loop = trimmer->inHandLoop->gameObject();
        EXPECT_FALSE(loop->activeSelf()) << "silent on the table";
        EXPECT_EQ(trimmer->dropSound, "trimmer_off");
    }
    // The sounds are cleared before the pick so that its own sound is counted, and the mark makes
    // later clock times run from the pick.
    void PickNow() {
        scene.AimAtTool("Trimmer");
        ASSERT_EQ(scene.detection->ItemPiked.Get(), tool);
        scene.sounds().Clear();
        clock.Mark();
        scene.detection->PikBox();
    }
    // ThrowBox alone does not mean the hand is empty, so the world advances until the item is
    // released, for at most 2 s.
    void Throw() {
        scene.detection->ThrowBox();
        ASSERT_TRUE(scene.AdvanceUntil([&] { return !scene.detection->ItemInHand(); }, 2)) << "never let go";
    }

    ToolsScene scene;
    // Built from scene.world, so it must stay declared after scene: members are initialised in
    // declaration order.
    Timeline clock{scene.world};
    GameObject* tool = nullptr;
    Trimmer* trimmer = nullptr;
    GameObject* loop = nullptr;
};

TEST_F(TrimmerHum, StartsASecondAfterThePickHumsThroughTheTrimmingAndEndsWithIt) {
    // Waiting for the customer before the pick keeps that wait out of the time measured from the
    // pick.
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 20));
    Customer* customer = scene.First();
    const size_t brows = customer->eyeBrowPartsToRemove.size();
    ASSERT_GE(brows, 1u);
    PickNow();
    EXPECT_EQ(scene.Plays(trimmer->pickSound), 1);
    EXPECT_FALSE(loop->activeSelf());
    clock.At(0.97);
    EXPECT_FALSE(loop->activeSelf());
    clock.At(1.03);
    EXPECT_TRUE(loop->activeSelf());

    clock.At(1.5);
    scene.AimAt(customer->transform()->position() + Vec3{0, 1.2f, 0});
    ASSERT_EQ(scene.detection->customerInFront.Get(), customer);
    // From here the clock counts from the use and no longer from the pick.
    clock.Mark();
    scene.detection->UseItem();
    // In flight, back on the table, and while the copy trims: the hum goes on.
    for (double t : {0.5, 1.05, 1.0 + 0.5 * customer->delayTime}) {
        clock.At(t);
        EXPECT_TRUE(loop->activeSelf()) << t;
    }
    // Two brows at a delay of 1 s give 3.0 s. The hum lasts through the wait after the last brow,
    // but ends before the guard's return step.
    const double end = 1.0 + brows * customer->delayTime;
    clock.At(end - 0.05);
    EXPECT_TRUE(loop->activeSelf());
    EXPECT_EQ(scene.Plays(trimmer->dropSound), 0);
    clock.At(end + 0.05);
    EXPECT_FALSE(loop->activeSelf());
    EXPECT_EQ(scene.Plays(trimmer->dropSound), 1);
    scene.world.Advance(2);
    EXPECT_FALSE(loop->activeSelf());
}

// Thrown before the hum was due, or while it hums: silent from the throw on.
TEST_F(TrimmerHum, AThrowSilencesIt) {
    // Both throws share one scene, so each round first waits until the trimmer is back on its
    // slot.
    for (double throwAt : {0.5, 1.5}) {
        SCOPED_TRACE(throwAt);
        ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.AtSlot("Trimmer"); }, 5));
        PickNow();
        clock.At(throwAt);
        EXPECT_EQ(loop->activeSelf(), throwAt > Trimmer::kLoopDelay);
        Throw();
        EXPECT_FALSE(loop->activeSelf());
        // For the throw at 0.5 s this lies well past the moment the hum was due, which shows that
        // the pending start was dropped too.
        clock.At(2.5);
        EXPECT_FALSE(loop->activeSelf());
    }
}

// The trimming's end never comes for a customer who is gone: the trimmer must not hum on the table.
TEST(TrimmerHumLoss, ATrimmingCutShortByTheCustomersLossFallsSilent) {
    struct Case {
        const char* label;
        // Seconds after the use: 0.5 falls within the one-second flight, 1.5 after the copy has
        // taken over.
        double after;
        bool destroy;  // or switched off
    } const cases[] = {
        {"destroyed in flight", 0.5, true},
        {"destroyed while trimming", 1.5, true},
        {"switched off while trimming", 1.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case loses its customer, so each needs a fresh scene.
        ToolsScene scene;
        Trimmer* trimmer = scene.Tool("Trimmer")->GetComponent<Trimmer>();
        GameObject* loop = trimmer->inHandLoop->gameObject();
        scene.PickAndFace("Trimmer");
        ASSERT_TRUE(loop->activeSelf());
        Timeline clock(scene.world);
        clock.Mark();
        scene.detection->UseItem();
        clock.At(c.after);
        ASSERT_TRUE(loop->activeSelf());
        GameObject* customer = scene.First()->gameObject();
        if (c.destroy)
            scene.world.Destroy(customer);
        else
            customer->SetActive(false);
        scene.world.Step();
        EXPECT_FALSE(loop->activeSelf());
        // Time for any leftover timed step to run; none may switch the hum on again.
        scene.world.Advance(3);
        EXPECT_FALSE(loop->activeSelf());
        EXPECT_TRUE(scene.AtSlot("Trimmer"));
    }
}

}  // namespace
}  // namespace vr::game
