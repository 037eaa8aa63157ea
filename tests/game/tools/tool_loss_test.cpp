// A tool's action cut short by its customer: destroyed (a trigger, a flight) or decided and walking
// off. Whatever the moment, the tool ends on its table slot and the guard gets his hands back.
#include <gtest/gtest.h>

#include <string>

#include "game/feedback/game_feel_manager.h"
#include "game/state/static_player_prefs.h"
#include "game/tools/razor_trimmer.h"
#include "tests/game/tools/tool_timeline.h"

namespace vr::game {
namespace {

using testing::Aiming;
using testing::Timeline;
using testing::ToolsScene;

enum class Loss { Destroyed, Deactivated, Approved, Rejected };

struct LossCase {
    const char* label;
    const char* tool;
    double after;  // seconds after the use
    Loss loss;
};

const LossCase kLosses[] = {
    {"ScannerTravelling_Destroyed", "Scanner", 0.5, Loss::Destroyed},
    {"ScannerTurning_Destroyed", "Scanner", 2.0, Loss::Destroyed},
    {"ScannerSweeping_Destroyed", "Scanner", 6.0, Loss::Destroyed},
    {"XrayTurning_Destroyed", "XrayScanner", 2.0, Loss::Destroyed},
    {"ScannerSweeping_Deactivated", "Scanner", 6.0, Loss::Deactivated},
    {"ScannerTravelling_Approved", "Scanner", 0.5, Loss::Approved},
    {"ScannerTurning_Rejected", "Scanner", 2.0, Loss::Rejected},
    {"ScannerSweeping_Approved", "Scanner", 6.0, Loss::Approved},
    {"RazorFlying_Destroyed", "Razor", 0.5, Loss::Destroyed},
    {"RazorShaving_Destroyed", "Razor", 2.0, Loss::Destroyed},
    {"RazorFlying_Deactivated", "Razor", 0.5, Loss::Deactivated},
    {"RazorFlying_Approved", "Razor", 0.5, Loss::Approved},
    {"RazorShaving_Rejected", "Razor", 2.0, Loss::Rejected},
    {"TrimmerFlying_Destroyed", "Trimmer", 0.5, Loss::Destroyed},
    {"TrimmerTrimming_Destroyed", "Trimmer", 1.5, Loss::Destroyed},
    {"TrimmerFlying_Rejected", "Trimmer", 0.5, Loss::Rejected},
    {"TrimmerTrimming_Approved", "Trimmer", 1.5, Loss::Approved},
    {"JetBagStrapping_Destroyed", "JetBag", 0.5, Loss::Destroyed},
    {"JetBagWaving_Destroyed", "JetBag", 3.0, Loss::Destroyed},
    {"JetBagFlying_Destroyed", "JetBag", 5.5, Loss::Destroyed},
    {"JetBagWaving_Deactivated", "JetBag", 3.0, Loss::Deactivated},
    {"JetBagStrapping_Approved", "JetBag", 0.5, Loss::Approved},
    {"JetBagWaving_Rejected", "JetBag", 3.0, Loss::Rejected},
    {"JetBagFlying_Approved", "JetBag", 5.5, Loss::Approved},
    {"BatSwinging_Destroyed", "BaseballBat", 0.2, Loss::Destroyed},
    {"BatSwinging_Deactivated", "BaseballBat", 0.2, Loss::Deactivated},
    {"BatSwinging_Approved", "BaseballBat", 0.2, Loss::Approved},
    {"BatSwinging_Rejected", "BaseballBat", 0.2, Loss::Rejected},
};

class ToolLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(ToolLoss, TheToolEndsOnItsSlotAndTheGuardAimsAgain) {
    const LossCase& c = GetParam();
    ToolsScene scene;
    GameObject* tool = scene.Tool(c.tool);
    ASSERT_TRUE(tool);
    scene.PickAndFace(c.tool);
    Ref<Customer> customer = scene.First();
    const int coins = StaticPlayerPrefs::PlayerCurrency();
    Timeline clock(scene.world);
    clock.Mark();
    scene.detection->UseItem();
    clock.At(c.after);
    ASSERT_TRUE(customer);
    // The bat's knock-out already lets the guard aim; the bat itself is still in the swing.
    ASSERT_FALSE(Aiming(*scene.detection) && scene.AtSlot(c.tool)) << "the action is still under way";
    switch (c.loss) {
        case Loss::Destroyed:
            scene.world.Destroy(customer->gameObject());
            break;
        case Loss::Deactivated:
            customer->gameObject()->SetActive(false);
            break;
        case Loss::Approved:
            customer->ApprovedWalk();
            break;
        case Loss::Rejected:
            customer->RejectedWalk();
            break;
    }
    scene.world.Step();
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.AtSlot(c.tool) && Aiming(*scene.detection); }, 20))
        << "at slot " << scene.AtSlot(c.tool) << ", detecting " << scene.detection->isDetecting
        << ", holding " << scene.detection->isPickingItem << ", using " << scene.detection->isUsingItem;
    EXPECT_TRUE(tool->activeSelf());
    EXPECT_FALSE(scene.detection->ItemInHand());
    // Nothing left over from the action undoes that later.
    scene.world.Advance(15);
    EXPECT_TRUE(scene.AtSlot(c.tool));
    EXPECT_TRUE(tool->activeSelf());
    if (c.loss == Loss::Destroyed || c.loss == Loss::Deactivated) {
        EXPECT_EQ(StaticPlayerPrefs::PlayerCurrency(), coins) << "a lost action pays nothing";
    }
    // And nothing of it goes on: no shake, no beeping, no humming on the table.
    EXPECT_FALSE(GameFeelManager::instance->IsShaking());
    const int beeps = scene.Plays("scanner_beep");
    scene.world.Advance(2);
    EXPECT_EQ(scene.Plays("scanner_beep"), beeps);
    EXPECT_FALSE(scene.Tool("Trimmer")->GetComponent<Trimmer>()->inHandLoop->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolLoss, ::testing::ValuesIn(kLosses),
                         [](const auto& p) { return std::string(p.param.label); });

// After a lost action the guard picks a tool again: what the lost action still had scheduled must
// not take it out of his hand.
TEST(ToolLoss, ANewPickAfterALostScanStaysInTheHand) {
    for (const char* next : {"Scanner", "Razor"}) {
        SCOPED_TRACE(next);
        ToolsScene scene;
        scene.PickAndFace("Scanner");
        Timeline clock(scene.world);
        clock.Mark();
        scene.detection->UseItem();
        clock.At(6.0);
        scene.world.Destroy(scene.First()->gameObject());
        ASSERT_TRUE(
            scene.AdvanceUntil([&] { return scene.AtSlot("Scanner") && Aiming(*scene.detection); }, 2));
        scene.Pick(next);
        ASSERT_TRUE(scene.detection->isPickingItem);
        clock.At(14.0);  // past the lost scan's end
        EXPECT_TRUE(scene.detection->isPickingItem);
        EXPECT_TRUE(scene.detection->ItemInHand());
        EXPECT_EQ(scene.detection->lastPickedItem->gameObject(),
                  scene.detection->ItemPikPos->transform().GetChild(0)->gameObject());
    }
}

}  // namespace
}  // namespace vr::game
