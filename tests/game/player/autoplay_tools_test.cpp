// The scripted door guard over minutes of the real gameplay scene: it reaches every tool through the
// view and the buttons alone, and the guard is never left stuck after a use.
#include "game/player/autoplay_tools.h"

#include <gtest/gtest.h>

#include <regex>

#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"
#include "game/state/static_player_prefs.h"
#include "platform/core/log.h"
#include "tests/game/customers/customer_scene.h"

namespace vr::game {
namespace {

using testing::CustomerScene;

TEST(AutoplayTools, SixMinutesUseEveryToolFollowTheQuestsAndNeverStrandTheGuard) {
    CustomerScene scene(1);
    auto* bot = scene.world.AddSystem<AutoplayTools>();
    scene.world.Advance(360);

    EXPECT_EQ(bot->stuck(), 0);
    EXPECT_EQ(bot->toolsUsed(), 16) << "the quest chain alone walks through every tool";
    ASSERT_TRUE(AC_QuestManager::instance);
    const int packages = static_cast<int>(AC_QuestManager::instance->questPackages.size());
    EXPECT_GE(StaticPlayerPrefs::CurrentTask(), packages) << "the whole chain in six minutes";
    EXPECT_GT(bot->verdicts(), 10);
    EXPECT_GT(bot->punches(), 0);
    EXPECT_GT(bot->throws(), 0);
    EXPECT_GE(bot->uses(), bot->toolsUsed());
    EXPECT_LE(bot->maxAlive(), 6) << "flown and decided customers are removed, not leaked";
    EXPECT_EQ(Log::Count(LogLevel::Error), 0) << "no error on the way";

    std::smatch m;
    const std::string summary = bot->Summary();
    ASSERT_TRUE(
        std::regex_match(summary, m,
                         std::regex(R"(summary: customers=(\d+) uses=(\d+) verdicts=(\d+) quests=(\d+) )"
                                    R"(stuck=(\d+) max_customers_alive=(\d+) tools_used=(\d+))")))
        << summary;
    EXPECT_EQ(std::stoi(m[2]), bot->uses());
    EXPECT_EQ(std::stoi(m[4]), StaticPlayerPrefs::CurrentTask());
    EXPECT_EQ(std::stoi(m[7]), bot->toolsUsed());
}

// A pick whose tool is taken back out of the hand leaves the guard holding nothing: the bot says so
// within its stuck limit instead of waiting for the tool for good.
TEST(AutoplayTools, APickThatNeverReachesTheHandIsReportedStuck) {
    CustomerScene scene(1);
    auto* bot = scene.world.AddSystem<AutoplayTools>();
    PlayerDetection* d = nullptr;
    ASSERT_TRUE(scene.AdvanceUntil(
        [&] {
            d = PlayerDetection::instance.Get();
            return d && d->isPickingItem && !d->isUsingItem && d->ItemInHand() && d->lastPickedItem;
        },
        120));
    Log::Clear();
    d->lastPickedItem->ReturnToTable();
    scene.world.Advance(0.2);
    ASSERT_TRUE(d->isPickingItem);
    ASSERT_FALSE(d->ItemInHand());

    scene.world.Advance(AutoplayTools::kStuckAfter + 2);
    EXPECT_GE(bot->stuck(), 1);
    EXPECT_GE(Log::Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace vr::game
