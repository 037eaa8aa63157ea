// Aim detection on the real scene: the item ray over the table, the customer ray, the buttons and
// the crosshair they drive.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

// Both colours are read from the detector's own constants, so the crosshair checks compare against
// whatever it paints with.
constexpr Color kGreen = PlayerDetection::kOnTarget;
constexpr Color kWhite = PlayerDetection::kNeutral;

TEST(ItemDetection, AimingAtAToolOffersItAndLookingAwayWithdrawsTheOfferButKeepsItsName) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    ASSERT_TRUE(d.isDetecting);
    GameObject* phones = scene.Tool("Headphone");
    auto* outline = phones->GetComponent<Outline>();

    scene.AimAtTool("Headphone");
    EXPECT_EQ(d.ItemPiked.Get(), phones);
    EXPECT_TRUE(scene.Shown(d.ItemPikBtn));
    EXPECT_EQ(scene.Crosshair(), kGreen);
    EXPECT_TRUE(outline->enabled());
    EXPECT_EQ(d.lastPickedItem_Outline.Get(), outline);

    scene.AimAtSky();
    EXPECT_FALSE(scene.Shown(d.ItemPikBtn));
    EXPECT_EQ(scene.Crosshair(), kWhite);
    EXPECT_FALSE(outline->enabled());
    EXPECT_EQ(d.ItemPiked.Get(), phones) << "aiming keeps the last item found";
}

// Straight from one tool to its neighbour, with no miss between: one outline, on the tool aimed at.
TEST(ItemDetection, MovingTheAimFromToolToToolOutlinesOnlyTheOneAimedAt) {
    PlayerScene scene;
    auto* phones = scene.Tool("Headphone")->GetComponent<Outline>();
    auto* helmet = scene.Tool("Helmet")->GetComponent<Outline>();
    scene.AimAtTool("Headphone");
    // Proves the first outline was lit, so finding it off after the second aim shows a real change
    // and not an outline that never came on.
    ASSERT_TRUE(phones->enabled());
    scene.AimAtTool("Helmet");
    EXPECT_TRUE(helmet->enabled());
    EXPECT_FALSE(phones->enabled());
}

TEST(ItemDetection, AnUntaggedObjectOnTheItemLayerIsAMiss) {
    PlayerScene scene;
    // Only the tag changes; the tool keeps its collider and layer, so the tag alone decides the
    // miss.
    scene.Tool("Helmet")->tag = "Untagged";
    scene.AimAtTool("Helmet");
    EXPECT_FALSE(scene.Shown(scene.detection->ItemPikBtn));
    EXPECT_EQ(scene.Crosshair(), kWhite);
    // ItemPiked survives a miss, so the hidden button alone would not prove that the helmet was
    // never stored.
    EXPECT_NE(scene.detection->ItemPiked.Get(), scene.Tool("Helmet"));
}

TEST(ItemDetection, AToolFartherThanTheRayIsNotFound) {
    PlayerScene scene;
    scene.AimAtTool("Headphone");
    ASSERT_TRUE(scene.Shown(scene.detection->ItemPikBtn));
    // Step back along the view axis until the tool lies beyond the ray's 2 m.
    Transform* rig = scene.world.Find("Player")->transform().root();
    // Dropping the height keeps the step level, and normalising afterwards keeps it a full 1.5 m
    // however the camera tilts. A back vector of (0, 0.6, 0.8) flattens to (0, 0, 0.8), which
    // would move the rig only 1.2 m unnormalised. The view must not be vertical, or nothing is
    // left to normalise.
    Vec3 back = -scene.camera->transform()->forward();
    back.y = 0;
    rig->SetPosition(rig->position() + glm::normalize(back) * 1.5f);
    // Moving the rig changes the angle to the tool, so aim again; otherwise the miss could come
    // from the direction and not the distance.
    scene.AimAtTool("Headphone");
    Vec3 toTool = scene.Tool("Headphone")->GetComponent<Collider>()->bounds().center -
                  scene.camera->ScreenCentreRay().origin;
    // The distance runs to the centre of the bounds, while a ray meets the nearer surface first,
    // hence a limit above the ray's 2 m.
    ASSERT_GT(glm::length(toTool), 2.1f);
    EXPECT_FALSE(scene.Shown(scene.detection->ItemPikBtn));
}

TEST(CustomerDetection, AReadyCustomerBecomesTheTargetAndOneInAReactionChangesNothing) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    scene.Pick("Headphone");
    scene.AimAtReadyCustomer();
    Ref<Customer> c = scene.manager->firstCustomer;
    EXPECT_EQ(d.customerInFront, c);
    EXPECT_TRUE(scene.Shown(d.ItemUseBtn));
    EXPECT_EQ(scene.Crosshair(), kGreen);
    EXPECT_NE(d.hitPoint, Vec3(0, 0, 0)) << "the unfiltered ray met the customer too";

    // Out of "Breathing Idle": the customer no longer qualifies, and nothing is reset either.
    c->animator()->Play("Chicken Dance");
    scene.world.Step();
    ASSERT_FALSE(c->IsBreathingIdlePlaying());
    // Each state is set by hand to the opposite of what a branch would write. A hidden button that
    // stays hidden rules out a detection; a shown button beside a white crosshair that both stay
    // put rules out a miss and a detection.
    d.ItemUseBtn->SetActive(false);
    scene.world.Step();
    EXPECT_FALSE(scene.Shown(d.ItemUseBtn));
    d.ItemUseBtn->SetActive(true);
    d.Crosshair_Img->SetColor(kWhite);
    scene.world.Step();
    EXPECT_TRUE(scene.Shown(d.ItemUseBtn));
    EXPECT_EQ(scene.Crosshair(), kWhite);

    // A miss hides the use button and whitens the crosshair; the target stays named.
    scene.AimAtSky();
    EXPECT_FALSE(scene.Shown(d.ItemUseBtn));
    EXPECT_EQ(scene.Crosshair(), kWhite);
    EXPECT_EQ(d.hitPoint, Vec3(0, 0, 0));
    EXPECT_EQ(d.customerInFront, c);
}

TEST(CustomerDetection, NothingIsDetectedWhileATaskIsUnderWay) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    scene.Pick("Headphone");
    // Set before aiming, because a customer once found stays in customerInFront even after the aim
    // leaves.
    d.isUsingItem = true;
    scene.AimAtReadyCustomer();
    EXPECT_FALSE(scene.Shown(d.ItemUseBtn));
    EXPECT_EQ(scene.Crosshair(), kWhite);
    EXPECT_FALSE(d.customerInFront);
}

TEST(PunchButton, AppearsHalfASecondAfterItIsAskedForEvenWhenHiddenInBetween) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    // The request is at 0 s and the hide at 0.2 s. The button is still hidden at 0.45 s and shown
    // by 0.55 s, so hiding neither cancels the pending request nor restarts its delay.
    d.PunchBtnOn();
    scene.world.Advance(0.2);
    d.PunchBtnOff();
    scene.world.Advance(0.25);
    EXPECT_FALSE(scene.Shown(d.punchBtn));
    scene.world.Advance(0.1);
    EXPECT_TRUE(scene.Shown(d.punchBtn));
}

TEST(PlayerDetectionSlot, ASecondDetectorLeavesTheFirstInTheSlotAndLives) {
    PlayerScene scene;
    GameObject* other = scene.world.CreateObject("SecondDetection");
    auto* second = other->AddComponent<PlayerDetection>();
    scene.world.Step();
    EXPECT_EQ(PlayerDetection::instance.Get(), scene.detection);
    // The raw pointer would stay non-null even after destruction, so life is checked through a
    // Ref.
    EXPECT_TRUE(Ref<PlayerDetection>(second));
    EXPECT_TRUE(second->isDetecting);
}

}  // namespace
}  // namespace vr::game
