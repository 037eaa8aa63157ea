// The scripted verdict player over five minutes of the real gameplay scene.
#include <gtest/gtest.h>

#include <regex>

#include "game/customers/autoplay_verdicts.h"
#include "game/state/static_player_prefs.h"
#include "tests/game/customers/customer_scene.h"

namespace vr::game {
namespace {

using testing::CustomerScene;

TEST(AutoplayVerdicts, FiveMinutesKeepTheQueueMovingPayPerApprovalAndLeakNoCustomers) {
    CustomerScene scene(1);
    // Added after the scene has loaded. The seed is fixed at 1, so the run draws from the same
    // random sequence each time.
    auto* autoplay = scene.world.AddSystem<AutoplayVerdicts>();
    scene.world.Advance(300);

    const int decided = autoplay->approved() + autoplay->rejected();
    EXPECT_GT(decided, 30) << "a verdict every few seconds";
    // Verdicts alternate and begin with an approval, so approvals are level with rejections or one
    // ahead: 31 verdicts are 16 approvals and 15 rejections, worth 5 * 16 = 80 coins.
    EXPECT_LE(autoplay->approved() - autoplay->rejected(), 1);
    EXPECT_GE(autoplay->approved() - autoplay->rejected(), 0) << "approve first, then in turn";
    EXPECT_EQ(StaticPlayerPrefs::PlayerCurrency(), 5 * autoplay->approved());
    EXPECT_EQ(StaticPlayerPrefs::CustomersApproved(), autoplay->approved());
    EXPECT_EQ(StaticPlayerPrefs::CustomersRejected(), autoplay->rejected());
    // Everyone decided was in the queue; at most the two queued ones are undecided.
    EXPECT_GE(autoplay->customers(), decided);
    EXPECT_LE(autoplay->customers(), decided + 2);
    // This is the peak over the whole run, while the next check counts the customers left at its
    // end.
    EXPECT_LE(autoplay->maxAlive(), 6) << "leaving customers are removed, not leaked";
    EXPECT_LE(scene.world.FindObjectsOfType<Customer>(true).size(), 6u);

    std::smatch m;
    // Kept in a variable because the match results point into this string.
    const std::string summary = autoplay->Summary();
    // The whole line must match, so an added or reordered field fails here. Groups 2, 4 and 6 are
    // then compared with the live values.
    ASSERT_TRUE(std::regex_match(summary, m,
                                 std::regex(R"(summary: customers=(\d+) approved=(\d+) rejected=(\d+) )"
                                            R"(coins=(\d+) max_customers_alive=(\d+) quests=(\d+))")))
        << summary;
    EXPECT_EQ(std::stoi(m[2]), autoplay->approved());
    EXPECT_EQ(std::stoi(m[4]), StaticPlayerPrefs::PlayerCurrency());
    EXPECT_EQ(std::stoi(m[6]), StaticPlayerPrefs::CurrentTask());
}

}  // namespace
}  // namespace vr::game
