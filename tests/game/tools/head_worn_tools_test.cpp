// The six head-worn tools on the real scene: a use starts the customer's own reaction, reports the
// use to the quests for a man or a woman, and leaves the tool where it is until the customer is done.
#include "game/tools/head_worn_tools.h"

#include <gtest/gtest.h>

#include "tests/game/tools/tools_scene.h"

namespace vr::game {
namespace {

using testing::ToolsScene;

struct HeadWornCase {
    const char* tool;      // Tool_<tool> on the table
    const char* toolType;  // the tool component it carries
    Features feature;      // of its Item
    const char* reaction;  // the customer's state while wearing it
};

const HeadWornCase kHeadWorn[] = {
    {"Headphone", "HeadPhone", Features::Headphone, "Chicken Dance"},
    {"FaceLock", "FaceLock", Features::Facelock, "FaceLock"},
    {"HorseMask", "HorseFace", Features::HorseMask, "HorseFace"},
    {"DrunkMeter", "DrunkMeter", Features::DrunkMeter, "DrunkMeter"},
    {"FeverChecker", "FeverChck", Features::FeverChecker, "DrunkMeter"},
    {"Helmet", "Helmet", Features::Helmet, "Helmet"},
};

class HeadWornTool : public ::testing::TestWithParam<HeadWornCase> {};

TEST_P(HeadWornTool, StartsTheReactionAndReportsTheUse) {
    const HeadWornCase& c = GetParam();
    ToolsScene scene;
    GameObject* tool = scene.Tool(c.tool);
    ASSERT_TRUE(tool);
    IUseable* useable = tool->GetComponent<IUseable>();
    ASSERT_TRUE(useable);
    EXPECT_EQ(useable->TypeName(), c.toolType);
    EXPECT_EQ(tool->GetComponent<Item>()->features, c.feature);

    scene.PickAndFace(c.tool);
    scene.WaitForReport(QuestObjectiveType::UseItem, c.feature);
    const Vec3 held = tool->transform().position();
    scene.detection->UseItem();  // what the place animation's event calls
    EXPECT_TRUE(scene.ReportArrived());
    scene.world.Step();
    EXPECT_EQ(scene.CustomerState(), c.reaction);
    EXPECT_FALSE(tool->activeSelf()) << "the customer wears its own copy meanwhile";
    EXPECT_LT(glm::length(tool->transform().position() - held), 0.05f) << "the tool itself does not travel";
}

INSTANTIATE_TEST_SUITE_P(SixTools, HeadWornTool, ::testing::ValuesIn(kHeadWorn),
                         [](const auto& p) { return std::string(p.param.tool); });

TEST(HeadWornTools, AnotherToolLeavesTheHeadphoneQuestWaiting) {
    ToolsScene scene;
    scene.PickAndFace("FaceLock");
    scene.WaitForReport(QuestObjectiveType::UseItem, Features::Headphone);
    scene.detection->UseItem();
    EXPECT_FALSE(scene.ReportArrived());
    EXPECT_EQ(scene.CustomerState(), "Breathing Idle") << "one frame before the state shows";
    scene.world.Step();
    EXPECT_EQ(scene.CustomerState(), "FaceLock");
}

TEST(HeadWornTools, ACustomerWithNeitherSexReactsButBringsNoProgress) {
    ToolsScene scene;
    scene.PickAndFace("Headphone");
    scene.First()->isMale = false;
    scene.First()->isFemale = false;
    scene.WaitForReport(QuestObjectiveType::UseItem, Features::Headphone);
    scene.detection->UseItem();
    scene.world.Step();
    EXPECT_EQ(scene.CustomerState(), "Chicken Dance");
    EXPECT_FALSE(scene.ReportArrived());
}

// The whole road of the headphones: pick, the place animation's use, the dance, and the return.
TEST(HeadWornTools, TheHeadphonesGoOnTheCustomerAndComeBackToTheTable) {
    ToolsScene scene;
    Item* phones = scene.ItemOf("Headphone");
    ASSERT_TRUE(phones);
    scene.WaitForReport(QuestObjectiveType::UseItem, Features::Headphone);
    scene.PickAndFace("Headphone");
    PlayerDetection& d = *scene.detection;
    d.startUsingItem();
    scene.world.Advance(0.4);
    EXPECT_FALSE(scene.ReportArrived()) << "the hand is still reaching";
    scene.world.Advance(0.1);
    EXPECT_TRUE(scene.ReportArrived());
    EXPECT_TRUE(d.isUsingItem);
    EXPECT_FALSE(d.isDetecting);
    EXPECT_FALSE(phones->gameObject()->activeSelf());
    // The dance runs its clip; its end is the customer's return step.
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.AtSlot("Headphone"); }, 30)) << "back on the table";
    EXPECT_TRUE(phones->gameObject()->activeSelf());
    EXPECT_FALSE(d.isPickingItem);
    EXPECT_FALSE(d.isUsingItem);
    EXPECT_TRUE(d.isDetecting);
    EXPECT_EQ(scene.CustomerState(), "Breathing Idle");
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.HandsState(), "Idle");
}

TEST(HeadWornTools, AUseAfterTheCustomerIsGoneChangesNothing) {
    ToolsScene scene;
    scene.PickAndFace("Helmet");
    scene.WaitForReport(QuestObjectiveType::UseItem, Features::Helmet);
    scene.world.Destroy(scene.First()->gameObject());
    scene.world.Step();
    ASSERT_FALSE(scene.detection->customerInFront);
    for (const HeadWornCase& c : kHeadWorn) {
        GameObject* tool = scene.Tool(c.tool);
        if (!tool) tool = scene.detection->lastPickedItem->gameObject();  // the helmet is in the hand
        tool->GetComponent<IUseable>()->UseItem();
    }
    EXPECT_FALSE(scene.ReportArrived());
    EXPECT_TRUE(scene.detection->lastPickedItem->gameObject()->activeSelf());
}

}  // namespace
}  // namespace vr::game
