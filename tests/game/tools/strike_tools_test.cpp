// The glove, the knuckle and the bat on the real scene: the hands strike, a frame later the customer
// standing ready goes down with the heavy punch sound, the quests hear of it, and the hands' return
// event puts the tool back with the police line.
#include "game/tools/strike_tools.h"

#include <gtest/gtest.h>

#include <string>

#include "game/state/gameplay_manager.h"
#include "platform/animation/animator_controller.h"
#include "tests/game/tools/tool_timeline.h"

namespace vr::game {
namespace {

using testing::Aiming;
using testing::ClearNotice;
using testing::CountReports;
using testing::Notice;
using testing::NoticeWasPositive;
using testing::Reports;
using testing::Timeline;
using testing::ToolsScene;

constexpr const char* kReturnEvent = "returnKnuckleORBoxingGloveFromCustomer";

// When, after `state` starts, the hands' clip calls `function`.
float HandsEventTime(Animator& hands, const std::string& state, const std::string& function) {
    const AnimatorLayer& layer = hands.controllerAsset()->layers[0];
    int i = layer.FindState(state);
    EXPECT_GE(i, 0) << state;
    if (i < 0) return 0;
    for (const AnimationEvent& e : layer.states[size_t(i)].clip->events)
        if (e.function == function) return e.time;
    ADD_FAILURE() << state << " never calls " << function;
    return 0;
}

enum class Sex { Man, Woman, Neither };

struct StrikeCase {
    const char* label;
    const char* tool;
    const char* toolType;
    Features feature;
    Sex sex;
    const char* handsState;  // the strike the hands play
    int reports;             // UseItem reports of this one use
    const char* policeLine;  // nullptr: no line for a customer of neither sex
};

const StrikeCase kStrikes[] = {
    {"GloveOnAMan", "BoxingGlove", "Boxing", Features::BoxingGlove, Sex::Man, "Punch", 1,
     "He will call Police"},
    {"KnuckleOnAWoman", "Knucle", "Boxing", Features::Knucle, Sex::Woman, "Punch", 1, "She will call Police"},
    {"GloveOnNeither", "BoxingGlove", "Boxing", Features::BoxingGlove, Sex::Neither, "Punch", 0, nullptr},
    // The swing reports once and the hit once more.
    {"BatOnAMan", "BaseballBat", "BaseBallBat", Features::BaseballBat, Sex::Man, "Swing", 2,
     "He will call Police"},
    {"BatOnAWoman", "BaseballBat", "BaseBallBat", Features::BaseballBat, Sex::Woman, "Swing", 2,
     "She will call Police"},
};

class Strike : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(Strike, KnocksOutAFrameLaterReportsAndComesBackWithThePoliceLine) {
    const StrikeCase& c = GetParam();
    ToolsScene scene;
    GameObject* tool = scene.Tool(c.tool);
    ASSERT_TRUE(tool);
    ASSERT_TRUE(tool->GetComponent<IUseable>());
    EXPECT_EQ(tool->GetComponent<IUseable>()->TypeName(), c.toolType);
    EXPECT_EQ(tool->GetComponent<Item>()->features, c.feature);
    GameplayManager* gm = GameplayManager::instance.Get();
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->punch2, "punch2");

    // Three quests that all ask for this use: the index shows how many reports came.
    CountReports(QuestObjectiveType::UseItem, c.feature, 3);
    scene.PickAndFace(c.tool);
    Customer* customer = scene.First();
    customer->isMale = c.sex == Sex::Man;
    customer->isFemale = c.sex == Sex::Woman;
    ASSERT_EQ(Reports(), 0);
    ClearNotice();
    scene.sounds().Clear();
    Animator& body = *customer->animator();
    const float returnAt = HandsEventTime(*scene.animator, c.handsState, kReturnEvent);

    Timeline clock(scene.world);
    clock.Mark();
    scene.detection->UseItem();  // the glove's use button, or the bat's place event
    EXPECT_EQ(scene.Plays(gm->punch2), 0) << "the hit lands a moment after the strike";
    EXPECT_FALSE(body.GetBool("KnockOut"));
    scene.world.Step();  // 0.01 s is within the next frame
    EXPECT_EQ(scene.Plays(gm->punch2), 1);
    EXPECT_TRUE(body.GetBool("KnockOut"));
    EXPECT_EQ(Reports(), c.reports);
    EXPECT_EQ(scene.HandsState(), c.handsState);

    clock.At(returnAt - 0.04);
    EXPECT_EQ(Notice(), "");
    EXPECT_FALSE(scene.AtSlot(c.tool));
    clock.At(returnAt + 0.06);
    if (c.policeLine) {
        EXPECT_EQ(Notice(), c.policeLine);
        EXPECT_FALSE(NoticeWasPositive());
    } else {
        EXPECT_EQ(Notice(), "");
    }
    EXPECT_TRUE(scene.AtSlot(c.tool));
    EXPECT_TRUE(Aiming(*scene.detection));

    scene.world.Advance(2);
    EXPECT_EQ(Reports(), c.reports) << "nothing later reports the same use again";
    EXPECT_EQ(scene.Plays(gm->punch2), 1);
}

INSTANTIATE_TEST_SUITE_P(StrikeTools, Strike, ::testing::ValuesIn(kStrikes),
                         [](const auto& p) { return std::string(p.param.label); });

// A customer still in a reaction ignores the blow: no sound and no knock-out, though the use counts.
TEST(StrikeTools, ACustomerInTheMiddleOfAReactionShrugsOffTheGlove) {
    ToolsScene scene;
    CountReports(QuestObjectiveType::UseItem, Features::BoxingGlove, 1);
    scene.PickAndFace("BoxingGlove");
    Customer* customer = scene.First();
    customer->isMale = true;
    customer->StartHeadPhoneDance();
    scene.world.Step();
    scene.sounds().Clear();
    scene.detection->UseItem();
    scene.world.Advance(0.1);
    EXPECT_EQ(scene.Plays(GameplayManager::instance->punch2), 0);
    EXPECT_FALSE(customer->animator()->GetBool("KnockOut"));
    EXPECT_EQ(Reports(), 1);
}

// The glove is back on the table and the guard aims again well before the one-second return of
// the strike's tool comes due. If he picks a direct-use tool in that gap, that return must leave
// the new pick in his hand: he has to be able to use it and get his hands back afterwards.
struct RepickCase {
    const char* label;
    const char* second;  // picked after the glove came back
};

const RepickCase kRepicks[] = {
    {"TheSameGloveAgain", "BoxingGlove"},
    {"TheKnuckle", "Knucle"},
};

class RepickAfterStrike : public ::testing::TestWithParam<RepickCase> {};

TEST_P(RepickAfterStrike, TheDelayedReturnLeavesTheNewPickInTheHand) {
    const RepickCase& c = GetParam();
    ToolsScene scene;
    Item* second = scene.ItemOf(c.second);  // found by its place on the table
    ASSERT_TRUE(second);
    scene.PickAndFace("BoxingGlove");
    const float returnAt = HandsEventTime(*scene.animator, "Punch", kReturnEvent);
    ASSERT_LT(returnAt + 0.1 + 0.5, PlayerDetection::kBaseBallCheckDelay) << "the pick fits in the gap";

    Timeline clock(scene.world);
    clock.Mark();
    scene.detection->UseItem();
    clock.At(returnAt + 0.06);
    ASSERT_TRUE(scene.AtSlot("BoxingGlove"));
    ASSERT_TRUE(Aiming(*scene.detection));

    scene.Pick(c.second);  // half a second of game time with the tween into the hand
    ASSERT_LT(clock.Since(), PlayerDetection::kBaseBallCheckDelay);
    ASSERT_TRUE(scene.detection->ItemInHand());

    clock.At(PlayerDetection::kBaseBallCheckDelay + 0.5);
    EXPECT_TRUE(scene.detection->isPickingItem);
    ASSERT_TRUE(scene.detection->ItemInHand()) << "the second pick was taken out of the hand";
    EXPECT_EQ(scene.detection->ItemPikPos->transform().GetChild(0), second->transform());
    EXPECT_FALSE(scene.AtSlot(c.second));

    // And it works like any pick: a strike, and the guard aims again with the tool on its slot.
    scene.AimAtReadyCustomer();
    ASSERT_TRUE(scene.Shown(scene.detection->ItemUseBtn));
    scene.detection->UseItem();
    scene.world.Advance(2);
    EXPECT_TRUE(Aiming(*scene.detection));
    EXPECT_TRUE(scene.AtSlot(c.second));
    EXPECT_FALSE(scene.detection->ItemInHand());
}

INSTANTIATE_TEST_SUITE_P(StrikeTools, RepickAfterStrike, ::testing::ValuesIn(kRepicks),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace vr::game
