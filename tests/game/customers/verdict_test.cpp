// The verdicts on the real gameplay scene: bookkeeping, the rejected walk through the two street
// triggers, the approved walk through the club door, and the ads on the way.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/customers/goto_position.h"
#include "game/state/gameplay_manager.h"
#include "game/state/static_player_prefs.h"
#include "platform/animation/animator.h"
#include "platform/prefs/prefs_system.h"
#include "platform/prefs/prefs_writer.h"
#include "tests/game/customers/customer_scene.h"

namespace vr::game {
namespace {

using testing::CustomerScene;
using SPP = StaticPlayerPrefs;

// Drives approved and rejected customers through a live CustomerScene and checks the counters,
// coins, ads, door and removal that follow. Each test advances the simulated clock until
// FirstReady holds, then calls a verdict on the manager's firstCustomer. That slot is refilled
// later, so a second verdict in a test waits for FirstReady and reads the slot again. Counts and
// coins go through StaticPlayerPrefs, and SavedFile reads what reached the disk. DoorAnimator
// returns null when the door is not found, so callers assert on it first.
Animator* DoorAnimator(World& world) {
    GameObject* door = world.Find("ClubDoor");
    return door ? door->GetComponent<Animator>() : nullptr;
}

// The checks between the verdict and the first Step show that the counting, the ad and the
// rejected panel happen inside the RejectedWalk call itself, not on a later frame.
TEST(RejectedWalk, CountsPaysNothingAndWalksOnAtTheFirstTriggerThenVanishesAtTheSecond) {
    CustomerScene scene(4);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    int checkedOut = 0;
    // The callback is static and captures a local by reference, so it is cleared right after the
    // verdict, before checkedOut goes out of scope.
    GameplayManager::OnCustomerCheckedOut = [&] { ++checkedOut; };
    const int adsBefore = scene.Interstitials();
    // The Ref turns false once the customer is destroyed, which is how the end of the walk is seen
    // below.
    Ref<Customer> c = scene.manager->firstCustomer;
    Log::Clear();
    c->RejectedWalk();
    GameplayManager::OnCustomerCheckedOut = nullptr;

    EXPECT_TRUE(c->isRejected && c->isStampedByPlayer && !c->isAccepeted);
    EXPECT_EQ(SPP::CustomersRejected(), 1);
    EXPECT_EQ(SPP::PlayerCurrency(), 0);
    EXPECT_EQ(checkedOut, 1);
    ASSERT_TRUE(AdService::instance);
    EXPECT_EQ(scene.Interstitials(), adsBefore + 1);
    EXPECT_TRUE(Log::Contains("Restart PlayAd Started"));
    ASSERT_TRUE(GameplayManager::instance && GameplayManager::instance->rejectedUi);
    EXPECT_TRUE(GameplayManager::instance->rejectedUi->activeSelf());
    scene.world.Step();
    EXPECT_FALSE(c->IsBreathingIdlePlaying()) << "a decided customer walks away sad";

    // The flag goes up at the first trigger and is down again once the customer has been removed
    // at the second.
    ASSERT_TRUE(scene.AdvanceUntil([] { return GotoPosition::is2ndTime; }, 10)) << "never reached the first";
    ASSERT_TRUE(c);
    EXPECT_GT(c->transform()->position().x, 8.0f) << "walks back the way it came, facing where it goes";
    const double sentOnAt = scene.world.time.time;
    ASSERT_TRUE(scene.AdvanceUntil([&] { return !c; }, 12)) << "never removed at the second";
    // More than 5 s between the two events shows that the first trigger did not also do the
    // removing.
    EXPECT_GT(scene.world.time.time - sentOnAt, 5.0);
    EXPECT_FALSE(GotoPosition::is2ndTime);
}

// GotoPosition::is2ndTime is static, so both walkers share one flag. The test therefore fixes no
// order or place of removal, only that neither customer is left after 60 s.
TEST(RejectedWalk, TwoRejectedOnTheStreetAtOnceAreBothRemovedInTheEnd) {
    CustomerScene scene(9);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    Ref<Customer> a = scene.manager->firstCustomer;
    a->RejectedWalk();
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    Ref<Customer> b = scene.manager->firstCustomer;
    // The slot must hold a new customer by now, or the second verdict would land on the first one
    // again.
    ASSERT_FALSE(a == b);
    ASSERT_TRUE(a) << "the test needs both on the street at once";
    b->RejectedWalk();
    ASSERT_TRUE(scene.AdvanceUntil([&] { return !a && !b; }, 60));
}

TEST(ApprovedWalk, CountsFiveCoinsOpensAndClosesTheDoorAndEndsInsideTheClub) {
    CustomerScene scene(4);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    Animator* door = DoorAnimator(scene.world);
    ASSERT_TRUE(door);
    Ref<Customer> c = scene.manager->firstCustomer;
    c->ApprovedWalk();
    EXPECT_TRUE(c->isAccepeted && c->isStampedByPlayer && !c->isRejected);
    EXPECT_EQ(scene.manager->leavingCustomer, c);
    EXPECT_EQ(SPP::CustomersApproved(), 1);
    EXPECT_EQ(SPP::PlayerCurrency(), 5);
    EXPECT_FALSE(c->animator()->applyRootMotion);
    ASSERT_TRUE(GameplayManager::instance && GameplayManager::instance->acceptedUi);
    EXPECT_TRUE(GameplayManager::instance->acceptedUi->activeSelf());

    const double verdictAt = scene.world.time.time;
    // Counted after the verdict, so the one extra ad below belongs to the stretch up to the door
    // opening and not to the approval call.
    const int adsBefore = scene.Interstitials();
    ASSERT_TRUE(scene.AdvanceUntil([&] { return door->GetCurrentStateName(0) == "CasinoDoorOpen"; }, 15));
    ASSERT_TRUE(c) << "the door opens for the customer on its way in";
    ASSERT_TRUE(AdService::instance);
    EXPECT_EQ(scene.Interstitials(), adsBefore + 1);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return door->GetCurrentStateName(0) == "CasinoDoorClose"; }, 15));
    ASSERT_TRUE(scene.AdvanceUntil([&] { return !c; }, 15));
    // The walk's own end comes at 15 s and only deactivates the customer, which would leave the
    // Ref valid. A dead Ref before 15 s therefore means the trigger removed it.
    EXPECT_LT(scene.world.time.time - verdictAt, 15.0)
        << "removed by the club's trigger before the walk ends";
}

TEST(ApprovedWalk, WithoutADestinationTheWalkEndsDeactivatedAfter15s) {
    CustomerScene scene(4);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    // With the entry inactive nothing removes the customer on the way, so the walk runs to its
    // time limit: still active at 14.9 s, inactive at 15.1 s.
    scene.world.Find("CustomerManager/ClubEntry")->SetActive(false);
    Ref<Customer> c = scene.manager->firstCustomer;
    c->ApprovedWalk();
    scene.world.Advance(14.9);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    scene.world.Advance(0.2);
    // Deactivated but not destroyed: the Ref must still be valid before it is used on the next
    // line.
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST(Verdicts, WithoutTheAdServiceNobodyAsksForAdsAndTheDoorStillOpens) {
    CustomerScene scene(4);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    ASSERT_TRUE(AdService::instance);
    // Destroyed at once rather than at the end of a frame, so the instance is already empty when
    // the verdicts run.
    scene.world.DestroyImmediate(AdService::instance->gameObject());
    ASSERT_FALSE(AdService::instance);
    Log::Clear();
    Ref<Customer> rejected = scene.manager->firstCustomer;
    rejected->RejectedWalk();
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    Ref<Customer> approved = scene.manager->firstCustomer;
    approved->ApprovedWalk();
    Animator* door = DoorAnimator(scene.world);
    ASSERT_TRUE(door);
    EXPECT_TRUE(scene.AdvanceUntil([&] { return door->GetCurrentStateName(0) == "CasinoDoorOpen"; }, 15));
    EXPECT_FALSE(Log::Contains("Restart PlayAd Started"));
}

// What a kill right after the verdict's own write would leave on disk (nothing new is saved here).
nlohmann::json SavedFile(GameWorld& world) {
    // Waits for the queued writes, since reading earlier could find the file from before the
    // verdict.
    PrefsWriter::DrainAll();
    const std::filesystem::path file = world.GetSystem<PrefsSystem>()->store().path();
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    // Parsing a stream that failed to open would throw, so null JSON is returned after the failed
    // expectation.
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

TEST(Verdicts, AnApprovalAndItsCoinsReachTheFileInOneFlush) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("vr_customers_flush_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    WorldOptions options;
    options.dataDir = dir.string();
    {
        // The scene lives in an inner block so that it is gone before its data folder is deleted.
        CustomerScene scene(4, options);
        ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
        scene.manager->firstCustomer->ApprovedWalk();
        nlohmann::json saved = SavedFile(scene.world);
        EXPECT_EQ(saved["ints"].value("CustomersApproved", 0), 1);
        EXPECT_EQ(saved["ints"].value("PlayerCurrency", 0), Customer::kApprovalCoins);
        // Nothing pending means that the count and the coins went out together, with neither left
        // for a later save.
        EXPECT_FALSE(scene.world.GetSystem<PrefsSystem>()->store().HasPendingChanges());

        ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 30));
        scene.manager->firstCustomer->RejectedWalk();
        saved = SavedFile(scene.world);
        EXPECT_EQ(saved["ints"].value("CustomersRejected", 0), 1);
        // The balance is still that of the one approval, as a rejection pays nothing.
        EXPECT_EQ(saved["ints"].value("PlayerCurrency", 0), Customer::kApprovalCoins);
    }
    fs::remove_all(dir);
}

TEST(Verdicts, CountsAndCoinsStopAtTheLargestIntInsteadOfWrapping) {
    CustomerScene scene(4);
    // Two below the limit, so the five coins of an approval would pass it by three; the balance
    // must stop at INT_MAX. Both counters start at the limit, where adding one would overflow.
    SPP::SetPlayerCurrency(INT_MAX - 2);
    SPP::SetCustomersApproved(INT_MAX);
    SPP::SetCustomersRejected(INT_MAX);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    scene.manager->firstCustomer->ApprovedWalk();
    EXPECT_EQ(SPP::PlayerCurrency(), INT_MAX);
    EXPECT_EQ(SPP::CustomersApproved(), INT_MAX);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 30));
    scene.manager->firstCustomer->RejectedWalk();
    EXPECT_EQ(SPP::CustomersRejected(), INT_MAX);
    EXPECT_EQ(SPP::PlayerCurrency(), INT_MAX);
}

}  // namespace
}  // namespace vr::game
