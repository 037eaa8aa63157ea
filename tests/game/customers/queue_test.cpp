// The queue on the real gameplay scene: the first customer to the guard, the second to the waiting
// point, the hand-over at once or 2.5 s later, template draws, and the rocket-bag removal.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "tests/game/customers/customer_scene.h"

namespace vr::game {
namespace {

using testing::CustomerScene;

// Euler angles may come back as 0 to 360, so a customer turned slightly left of straight ahead can
// read 359.5. Folding values above 180 gives -0.5, which lets the callers compare against 0 with a
// one degree tolerance.
float Yaw(Customer* c) {
    float y = c->transform()->eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

TEST(CustomerQueue, FirstCustomerWalksToTheGuardAndTheSecondToTheWaitingPoint) {
    CustomerScene scene(3);
    ASSERT_TRUE(scene.manager);
    // Half a second is enough for the first customer to exist but not to arrive, so the second
    // slot must still be empty.
    scene.world.Advance(0.5);
    Ref<Customer> first = scene.manager->firstCustomer;
    ASSERT_TRUE(first);
    EXPECT_FALSE(scene.manager->secondCustomer);
    EXPECT_FALSE(first->isCommingFromWaitingPoint);
    EXPECT_FALSE(first->IsBreathingIdlePlaying()) << "walking customers cannot be selected";

    // The 12 s is only a ceiling: the wait ends as soon as the first customer is ready, and the
    // times that follow count from that moment.
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    EXPECT_EQ(scene.manager->firstCustomer, first);
    // The turn "facing" the guard ends at yaw 0 whichever way the customer came.
    EXPECT_NEAR(Yaw(first.Get()), 0.0f, 1.0f);

    // The arrival through the waypoint spawned the second customer.
    Ref<Customer> second = scene.manager->secondCustomer;
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isCommingFromWaitingPoint);
    EXPECT_FALSE(second == first);
    // The second customer set out when the first arrived, so 6.1 s covers its whole walk to the
    // waiting area. The verdict cases below rely on the same figure: 6.2 s means arrived, 5.0 s
    // means still walking.
    scene.world.Advance(6.1);
    EXPECT_LT(CustomerScene::Distance(second.Get(), scene.manager->waitingArea.Get()), 0.01f);
    EXPECT_TRUE(second->IsBreathingIdlePlaying());
    // Nobody else came: the queue holds two.
    EXPECT_EQ(scene.world.FindObjectsOfType<Customer>().size(), 2u);
}

TEST(CustomerQueue, VerdictSendsTheSecondAtOnceWhenItHasArrivedElse2point5sLater) {
    struct Case {
        const char* name;
        double waitAfterSpawn;  // how long the second customer walks before the verdict
        bool atOnce;
    };
    for (Case c : {Case{"arrived", 6.2, true}, Case{"just spawned", 0.0, false},
                   Case{"almost there (farther than 1.5)", 5.0, false}}) {
        SCOPED_TRACE(c.name);
        CustomerScene scene(5);
        ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
        scene.world.Advance(c.waitAfterSpawn);
        // Keep a reference before the verdict, because the hand-over empties the manager's second
        // slot and moves this same customer into the first.
        Ref<Customer> second = scene.manager->secondCustomer;
        ASSERT_TRUE(second);
        scene.manager->firstCustomer->RejectedWalk();
        // No time passes between the verdict and these checks, so an arrived customer has to be
        // promoted inside the RejectedWalk call itself.
        if (c.atOnce) {
            EXPECT_EQ(scene.manager->firstCustomer, second);
            EXPECT_FALSE(scene.manager->secondCustomer);
            continue;
        }
        // The two advances bracket the 2.5 s delay: at 2.45 s the second customer still holds its
        // slot, at 2.55 s it has become the first.
        scene.world.Advance(2.45);
        EXPECT_EQ(scene.manager->secondCustomer, second);
        scene.world.Advance(0.1);
        EXPECT_EQ(scene.manager->firstCustomer, second);
        EXPECT_FALSE(scene.manager->secondCustomer);
    }
}

TEST(CustomerQueue, CalledForwardCustomerStandsReadyAndItsArrivalSpawnsTheNext) {
    CustomerScene scene(11);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    scene.world.Advance(6.2);
    Ref<Customer> second = scene.manager->secondCustomer;
    scene.manager->firstCustomer->ApprovedWalk();
    ASSERT_EQ(scene.manager->firstCustomer, second);
    // From the waiting point the waypoint walk takes 1.5 s whatever the waypoint asks.
    ASSERT_TRUE(scene.AdvanceUntil([&] { return bool(scene.manager->secondCustomer); }, 4.0));
    EXPECT_TRUE(scene.FirstReady());
    EXPECT_EQ(scene.manager->firstCustomer, second);
    EXPECT_NEAR(Yaw(second.Get()), 0.0f, 1.0f);
    // The slot must hold a newly spawned customer; if the promoted one had stayed in both slots,
    // the wait above would have ended at once.
    EXPECT_FALSE(scene.manager->secondCustomer == second);
}

TEST(CustomerQueue, NoTemplateIsSpawnedTwiceInARow) {
    struct Case {
        size_t templates;
        uint64_t seed;
    };
    // With six templates several seeds vary the order. With two, avoiding a repeat leaves no
    // choice, so the draws must alternate.
    for (Case c : {Case{6, 1}, Case{6, 2}, Case{6, 99}, Case{2, 4}}) {
        SCOPED_TRACE(::testing::Message() << c.templates << " templates, seed " << c.seed);
        CustomerScene scene(c.seed);
        // Resize before the first step, since that step already draws a template and the draw has
        // to see the list under test.
        scene.manager->customerPrefabs.resize(c.templates);
        scene.world.Step();  // the first spawn
        std::vector<int> drawn{scene.manager->lastIndexForTests()};
        // Calling the spawn directly skips the walking and queueing, giving 61 draws in all:
        // enough for each of six templates to turn up, and repeatable because the seed is fixed.
        for (int i = 0; i < 60; ++i) {
            scene.manager->SpawnCustomer();
            drawn.push_back(scene.manager->lastIndexForTests());
        }
        std::set<int> seen(drawn.begin(), drawn.end());
        EXPECT_EQ(seen.size(), c.templates) << "every template comes up";
        for (size_t i = 1; i < drawn.size(); ++i) {
            ASSERT_NE(drawn[i], drawn[i - 1]) << "at spawn " << i;
            if (c.templates == 2) {
                // Indices are 0 and 1, so 1 minus the previous one is the other template.
                ASSERT_EQ(drawn[i], 1 - drawn[i - 1]);
            }
        }
    }
}

TEST(CustomerQueue, SameSeedSameTemplates) {
    // Each call builds its own scene, so the seed is the only thing the two runs have in common.
    auto draws = [](uint64_t seed) {
        CustomerScene scene(seed);
        scene.world.Step();
        std::vector<int> drawn{scene.manager->lastIndexForTests()};
        for (int i = 0; i < 10; ++i) {
            scene.manager->SpawnCustomer();
            drawn.push_back(scene.manager->lastIndexForTests());
        }
        return drawn;
    };
    EXPECT_EQ(draws(8), draws(8));
}

TEST(CustomerQueue, RocketRemovalDropsTheFirstAndHoldsVerdictsForASecond) {
    CustomerScene scene(2);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    scene.world.Advance(6.2);
    Ref<Customer> first = scene.manager->firstCustomer;
    Ref<Customer> second = scene.manager->secondCustomer;
    // Take the body's pointer while the component still exists; once the reference reads empty
    // there is no way to reach the object through it.
    GameObject* firstBody = first->gameObject();
    Log::Clear();
    scene.manager->DestroyThisObjectAndSendAnother();
    EXPECT_TRUE(Log::Contains("SetOld2ndTo1stCustomer Called : False"));
    EXPECT_TRUE(Log::Contains("After SetOld2ndTo1stCustomer Called : False"));
    EXPECT_TRUE(scene.manager->RocketUsed);
    EXPECT_EQ(scene.manager->firstCustomer, second);
    scene.world.Step();
    // Only the component goes; its running tweens must not touch it afterwards.
    EXPECT_FALSE(first);
    EXPECT_TRUE(firstBody->IsAlive());
    // Together the two advances bracket one second: the flag still stands after 0.9 s and has
    // dropped after 1.1 s.
    scene.world.Advance(0.9);
    EXPECT_TRUE(scene.manager->RocketUsed);
    scene.world.Advance(0.2);
    EXPECT_FALSE(scene.manager->RocketUsed);
}

TEST(CustomerQueue, AVerdictDuringTheRocketSecondSendsNobodyAndRestoresTheFirst) {
    CustomerScene scene(2);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    scene.world.Advance(6.2);
    Ref<Customer> second = scene.manager->secondCustomer;
    scene.manager->DestroyThisObjectAndSendAnother();
    // The removal logs the same "After" line, so without this clear the second log check could
    // pass on the earlier call's output.
    Log::Clear();
    // Called with no time in between, while RocketUsed is still set: this call uses up the flag,
    // and the promoted customer stays first instead of being sent off.
    scene.manager->SendNextCustomer();
    EXPECT_TRUE(Log::Contains("SetOld2ndTo1stCustomer Called : True"));
    EXPECT_TRUE(Log::Contains("After SetOld2ndTo1stCustomer Called : False"));
    EXPECT_FALSE(scene.manager->RocketUsed);
    EXPECT_EQ(scene.manager->firstCustomer, second);
}

TEST(CustomerQueue, DestroyedCustomersReferencedByTheManagerAreSkipped) {
    CustomerScene scene(6);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    scene.world.Advance(1.0);
    Ref<Customer> first = scene.manager->firstCustomer;
    scene.world.Destroy(scene.manager->secondCustomer->gameObject());
    // The references are checked only after a step, which lets the destruction take effect.
    scene.world.Step();
    ASSERT_FALSE(scene.manager->secondCustomer);
    first->ApprovedWalk();  // nobody to send: the queue waits
    EXPECT_FALSE(scene.manager->secondCustomer);
    scene.world.Destroy(first->gameObject());
    scene.world.Step();
    // Both slots now refer to nobody. Each way of moving the queue on is tried, then 20 s gives
    // any delayed hand-over time to run against the empty references.
    scene.manager->SendNextCustomer();
    scene.manager->DestroyThisObjectAndSendAnother();
    scene.world.Advance(20);
    EXPECT_TRUE(scene.world.FindObjectsOfType<Customer>(true).empty());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST(CustomerFacing, TurnEndsWithinADegreeOfYawZeroWhereverTheTargetLies) {
    // Ahead, behind, to the side, diagonal, and so close that normalising the direction is
    // delicate.
    for (Vec3 to : {Vec3{0, 0, 5}, Vec3{0, 0, -5}, Vec3{-3, 0, 0}, Vec3{4, 0, -4}, Vec3{1e-6f, 0, 0}}) {
        Vec3 angles = Customer::FacingAngles(Vec3{0, 0, 0}, to);
        EXPECT_LE(std::abs(angles.x), 1.0f);
        EXPECT_LE(std::abs(angles.y), 1.0f);
        EXPECT_LE(std::abs(angles.z), 1.0f);
    }
    // Equal points have no direction; the result must be plain zeros rather than the NaN a
    // zero-length normalise would give.
    EXPECT_EQ(Customer::FacingAngles(Vec3{1, 0, 1}, Vec3{1, 0, 1}), Vec3(0, 0, 0));
    // A target 2 m behind gives -1, not -2 or 180: distance drops out and the angle stays within
    // the one degree bound checked above.
    EXPECT_NEAR(Customer::FacingAngles(Vec3{0, 0, 0}, Vec3{0, 0, -2}).z, -1.0f, 1e-6f);
}

}  // namespace
}  // namespace vr::game
