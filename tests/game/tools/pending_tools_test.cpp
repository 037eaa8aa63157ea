// The tools still to come: a use says so, and the item comes back so the guard can go on.
#include "game/tools/pending_tools.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/game/tools/tools_scene.h"

namespace vr::game {
namespace {

using testing::ToolsScene;

struct PendingCase {
    const char* tool;
    const char* toolType;
};

// Two items can carry the same component type, as the two scanners do, so the item name tells the
// cases apart and also names each test instance.
const PendingCase kPending[] = {
    {"Scanner", "BodyScanner"}, {"XrayScanner", "BodyScanner"}, {"BoxingGlove", "Boxing"},
    {"Knucle", "Boxing"},       {"BaseballBat", "BaseBallBat"}, {"Razor", "Razor"},
    {"Trimmer", "Trimmer"},     {"JetBag", "RocketBag"},
};

class PendingTool : public ::testing::TestWithParam<PendingCase> {};

TEST_P(PendingTool, SaysItIsNotAvailableAndHandsTheItemBack) {
    const PendingCase& c = GetParam();
    ToolsScene scene;
    GameObject* tool = scene.Tool(c.tool);
    ASSERT_TRUE(tool);
    ASSERT_TRUE(tool->GetComponent<IUseable>());
    EXPECT_EQ(tool->GetComponent<IUseable>()->TypeName(), c.toolType);

    scene.PickAndFace(c.tool);
    PlayerDetection& d = *scene.detection;
    d.UseItem();
    // The expected text is built from the component's type name and not the item's: BoxingGlove
    // and Knucle must both log "Boxing is not available yet".
    EXPECT_TRUE(Log::Contains(std::string(c.toolType) + " is not available yet", LogLevel::Warning));
    EXPECT_TRUE(d.isUsingItem);
    // The hand-back is delayed, which is why the guard still counts as using just above. The extra
    // 0.05 s steps past the due moment instead of landing on it.
    scene.world.Advance(tools::kHandBackDelay + 0.05);
    EXPECT_TRUE(scene.AtSlot(c.tool));
    EXPECT_FALSE(d.isPickingItem);
    EXPECT_FALSE(d.isUsingItem);
    EXPECT_TRUE(d.isDetecting);
    // And it can be picked again.
    scene.Pick(c.tool);
    // Comparing the object itself shows that the very same tool came back usable.
    EXPECT_EQ(d.lastPickedItem->gameObject(), tool);
}

INSTANTIATE_TEST_SUITE_P(StandIns, PendingTool, ::testing::ValuesIn(kPending),
                         [](const auto& info) { return std::string(info.param.tool); });

}  // namespace
}  // namespace vr::game
