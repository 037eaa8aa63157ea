// Items on the real scene: the pick into the hand, the throw and its landing, the break, the
// return to the table and the direct-use tools coming back by themselves.
#include <gtest/gtest.h>

#include "game/state/static_player_prefs.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

// These tests drive the guard's item cycle on the loaded gameplay scene and read the result from
// the item's parent, its rigidbody, the guard's state flags and the buttons. An item goes from its
// slot to the hand anchor through PikBox, then either out into the world through ThrowBox or back
// through a use or ReturnItem. Most timed checks come in pairs, one just before the moment
// something is due and one just after, so both an early and a late change fail. Item::ItemPicked
// is shared by all items, and PlayerScene clears it, so each test starts with it down.
TEST(PickItem, BringsTheToolIntoTheHandOverItsTimeAndOffersTheThrow) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    Item* phones = scene.ItemOf("Headphone");
    ASSERT_TRUE(phones);
    // The first wait below is t - 0.05, so t has to leave a real stretch of the tween to look at.
    ASSERT_GT(phones->t, 0.1f);
    scene.AimAtTool("Headphone");
    d.PikBox();

    EXPECT_TRUE(d.isPickingItem);
    EXPECT_FALSE(d.isDetecting);
    EXPECT_EQ(d.lastPickedItem.Get(), phones);
    EXPECT_FALSE(scene.Shown(d.ItemPikBtn));
    EXPECT_TRUE(scene.Shown(d.ItemThrowBtn));
    EXPECT_EQ(phones->transform()->parent(), &d.ItemPikPos->transform());
    Rigidbody* body = phones->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    // With gravity off and every axis frozen, the body stays non-kinematic yet physics cannot pull
    // it away from the hand.
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeAll);

    // With t = 0.4, say, this stops at 0.35 s and the next advance reaches 0.45 s, one check on
    // each side of the tween's end.
    scene.world.Advance(phones->t - 0.05);
    EXPECT_FALSE(Item::ItemPicked);
    EXPECT_GT(glm::length(phones->transform()->localPosition), 1e-3f) << "still on its way";
    scene.world.Advance(0.1);
    EXPECT_TRUE(Item::ItemPicked);
    EXPECT_LT(glm::length(phones->transform()->localPosition), 1e-4f) << "the hold marker sits at the grip";
}

TEST(PickItem, AnItemWithoutAHoldMarkerEndsAtTheAnchorWithNoTurn) {
    PlayerScene scene;
    Item* helmet = scene.ItemOf("Helmet");
    helmet->holdPosition = nullptr;
    scene.Pick("Helmet");
    EXPECT_LT(glm::length(helmet->transform()->localPosition), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value; 0.9999 allows
    // a turn of about 1.6 degrees from identity.
    EXPECT_GT(std::abs(glm::dot(helmet->transform()->localRotation, Quat{1, 0, 0, 0})), 0.9999f);
    EXPECT_TRUE(Item::ItemPicked);
}

// The throw animation calls startThrowing; here it is called the moment the throw is ordered.
void Throw(PlayerScene& scene) {
    scene.detection->ThrowBox();
    scene.detection->startThrowing();
}

TEST(ThrowItem, AtTheWorldOriginFliesAlongTheCameraAxis) {
    PlayerScene scene;
    Item* phones = scene.ItemOf("Headphone");
    scene.Pick("Headphone");
    scene.AimAtSky();
    // Read only after AimAtSky, which turns the camera; an earlier copy would hold the old view
    // axis.
    const Vec3 forward = scene.camera->transform()->forward();
    phones->ThrowBox(Vec3{0, 0, 0}, 3);
    EXPECT_EQ(phones->transform()->parent(), nullptr);
    EXPECT_EQ(phones->target, Vec3(0, 0, 0)) << "the origin is no target";
    scene.world.Advance(0.05);
    Vec3 v = phones->GetComponent<Rigidbody>()->velocity();
    // Asserted before the vector is normalized, because a zero velocity has no direction to
    // compare.
    ASSERT_GT(glm::length(v), 1.0f);
    // A dot product of 0.99 lets the flight stray about 8 degrees from the view axis.
    EXPECT_GT(glm::dot(glm::normalize(v), forward), 0.99f);
}

TEST(ThrowItem, ReturnsToItsSlotThreeSecondsLaterAndTheButtonsFollowTheThrow) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    Item* phones = scene.ItemOf("Headphone");
    scene.Pick("Headphone");
    Throw(scene);
    EXPECT_TRUE(d.isDetecting);
    EXPECT_FALSE(d.isPickingItem);
    EXPECT_FALSE(d.lastPickedItem);
    EXPECT_FALSE(scene.Shown(d.ItemThrowBtn));
    EXPECT_TRUE(phones->attack);
    const Vec3 slot = scene.Slot("Headphone")->transform().position();

    // The punch button comes back about half a second after the throw: absent at 0.45 s, shown at
    // 0.55 s.
    scene.world.Advance(0.45);
    EXPECT_FALSE(scene.Shown(d.punchBtn));
    scene.world.Advance(0.1);
    EXPECT_TRUE(scene.Shown(d.punchBtn));

    // The 0.55 s already spent is taken off, so this ends 2.95 s after the throw and the next
    // advance ends at 3.05 s.
    scene.world.Advance(3.0 - 0.55 - 0.05);
    EXPECT_GT(glm::length(phones->transform()->position() - slot), 0.3f) << "still out";
    scene.world.Advance(0.1);
    EXPECT_TRUE(scene.AtSlot("Headphone"));
    EXPECT_TRUE(phones->GetComponent<Rigidbody>()->isKinematic);
}

TEST(ThrowItem, PickedUpAgainBeforeItsReturnItStaysInTheHand) {
    PlayerScene scene;
    Item* phones = scene.ItemOf("Headphone");
    scene.Pick("Headphone");
    phones->ThrowBox(scene.camera->transform()->position() + Vec3{0, 0, -1}, 0.5f);
    scene.world.Advance(1.0);
    // Set by hand instead of through the aim, so the pick does not depend on where the thrown item
    // came to rest.
    scene.detection->ItemPiked = Ref<GameObject>(phones->gameObject());
    scene.detection->PikBox();
    // This brings the time since the throw to 4 s, past the three seconds after which a thrown
    // item goes back, so a return left pending would have pulled it out of the hand.
    scene.world.Advance(3.0);
    EXPECT_EQ(phones->transform()->parent(), &scene.detection->ItemPikPos->transform());
}

TEST(ThrowItem, ABreakingItemLandsUntaggedAndNeverComesBack) {
    PlayerScene scene;
    Item* meter = scene.ItemOf("DrunkMeter");
    scene.Pick("DrunkMeter");
    meter->isDestroy = true;
    // Taken while the item is still whole, because the break is expected to switch this child off.
    GameObject* model = meter->transform()->GetChild(0)->gameObject();
    Throw(scene);
    // The 2.5 s limit ends before the three-second return, so a contact found here belongs to the
    // flight.
    ASSERT_TRUE(scene.AdvanceUntil([&] { return meter->hit; }, 2.5)) << "it never touched anything";
    scene.world.Step();
    EXPECT_FALSE(meter->GetComponent<Rigidbody>());
    EXPECT_EQ(meter->gameObject()->tag, "Untagged");
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(meter->enabled());
    EXPECT_FALSE(Item::ItemPicked);
    const Vec3 landed = meter->transform()->position();

    // Runs well past the three-second return; no parent and an unchanged position show that it did
    // not happen.
    scene.world.Advance(4.0);
    EXPECT_EQ(meter->transform()->parent(), nullptr);
    EXPECT_LT(glm::length(meter->transform()->position() - landed), 1e-4f);
}

TEST(ThrowItem, OnlyTheFirstContactOfAThrowCounts) {
    PlayerScene scene;
    Item* phones = scene.ItemOf("Headphone");
    scene.Pick("Headphone");
    Throw(scene);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return phones->hit; }, 2.5));
    EXPECT_FALSE(phones->attack);
    EXPECT_FALSE(Item::ItemPicked);
    // A second contact while the flag is down plays nothing and breaks nothing.
    phones->isDestroy = true;
    phones->OnCollisionEnter(Collision{});
    // Had the second contact been handled, isDestroy would have cost the item its body and its
    // tag, as in the breaking test above.
    EXPECT_TRUE(phones->GetComponent<Rigidbody>());
    EXPECT_EQ(phones->gameObject()->tag, "Item");
}

TEST(UseItem, ADirectUseToolGoesBackToItsSlotOneSecondAfterTheUse) {
    PlayerScene scene;
    scene.Pick("BoxingGlove");
    scene.AimAtReadyCustomer();
    PlayerDetection& d = *scene.detection;
    ASSERT_TRUE(scene.Shown(d.ItemUseBtn));
    // Without the hands' punch its return event cannot bring the glove back first: only the check.
    d.FPSHandsAnimatorController = nullptr;
    d.startUsingItem();  // at once: no place animation for a glove
    EXPECT_TRUE(d.isUsingItem);
    EXPECT_FALSE(scene.Shown(d.ItemUseBtn));
    EXPECT_FALSE(scene.Shown(d.ItemThrowBtn));
    // Stops at 0.95 s, and the next advance reaches 1.05 s, on either side of the one-second
    // check.
    scene.world.Advance(0.95);
    EXPECT_FALSE(scene.AtSlot("BoxingGlove"));
    scene.world.Advance(0.1);
    EXPECT_TRUE(scene.AtSlot("BoxingGlove"));
}

TEST(UseItem, OutsideTheHoldingStateOnlyTheOneSecondCheckIsScheduled) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    d.UseItem();
    EXPECT_FALSE(d.isUsingItem);
    // The check is looked up by its method name as a string, so renaming the method means changing
    // this text too.
    EXPECT_TRUE(d.IsInvoking("CheckIfLastItemWasBaseBall"));
}

TEST(UseItem, AToolLessItemWarnsAndTheGuardStaysInTheUsingState) {
    PlayerScene scene;
    Item* phones = scene.ItemOf("Headphone");
    scene.Pick("Headphone");
    phones->useFuncitonalityObject = nullptr;
    scene.detection->UseItem();
    EXPECT_TRUE(
        Log::Contains("useFuncitonalityObject does not have an IUseable component!", LogLevel::Warning));
    EXPECT_TRUE(scene.detection->isUsingItem);
    // Without a tool to run, nothing sends the item home, so it stays parented to the hand anchor.
    EXPECT_EQ(phones->transform()->parent(), &scene.detection->ItemPikPos->transform());
}

TEST(ReturnItem, OnlyFromTheHoldingStateDoesTheItemGoBackAndThePunchComeBack) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    scene.Pick("Helmet");
    // Raised by hand so that the test can see ReturnItem lower it along with the picking flag.
    d.isUsingItem = true;
    d.ReturnItem();
    EXPECT_TRUE(d.isDetecting);
    EXPECT_FALSE(d.isPickingItem);
    EXPECT_FALSE(d.isUsingItem);
    // Long enough for both the trip to the slot and the punch button's half-second delay.
    scene.world.Advance(0.55);
    EXPECT_TRUE(scene.AtSlot("Helmet"));
    EXPECT_TRUE(scene.Shown(d.punchBtn));

    d.isUsingItem = true;
    d.ReturnItem();  // aiming now: only the using flag drops
    EXPECT_FALSE(d.isUsingItem);
}

}  // namespace
}  // namespace vr::game
