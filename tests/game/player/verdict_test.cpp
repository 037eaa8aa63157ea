// The two roads of the verdict: the stamps at once, the panel two seconds later; and the reset
// that ends a tool's task.
#include <gtest/gtest.h>

#include "game/state/static_player_prefs.h"
#include "platform/ui/button.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

struct StampCase {
    const char* tool;
    bool approves;
};

class StampVerdict : public ::testing::TestWithParam<StampCase> {};

TEST_P(StampVerdict, DecidesReturnsTheStampAndPausesDetectionForASecond) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    scene.Pick(GetParam().tool);
    scene.AimAtReadyCustomer();
    Ref<Customer> c = scene.manager->firstCustomer;
    ASSERT_EQ(d.customerInFront, c);
    d.UseItem();  // what the place animation's event calls

    EXPECT_EQ(c->isAccepeted, GetParam().approves);
    EXPECT_EQ(c->isRejected, !GetParam().approves);
    EXPECT_TRUE(d.isUsingItem);
    EXPECT_TRUE(d.isDetecting) << "the stamp already gave the hands back";
    EXPECT_FALSE(d.isPickingItem);
    EXPECT_FALSE(scene.Shown(d.ItemUseBtn));

    // Aim at another tool meanwhile: nothing is found until the using state ends.
    scene.AimAtTool("Helmet");
    scene.world.Advance(0.85);
    EXPECT_FALSE(scene.Shown(d.ItemPikBtn));
    EXPECT_EQ(scene.Crosshair(), PlayerDetection::kNeutral);
    EXPECT_TRUE(scene.Shown(d.punchBtn)) << "the return's punch button is not cancelled";
    scene.world.Advance(0.2);
    EXPECT_FALSE(d.isUsingItem);
    EXPECT_TRUE(scene.Shown(d.ItemPikBtn));
    EXPECT_TRUE(scene.AtSlot(GetParam().tool));
}

INSTANTIATE_TEST_SUITE_P(BothStamps, StampVerdict,
                         ::testing::Values(StampCase{"ApprovalStamp", true},
                                           StampCase{"RejectionStamp", false}),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST(PanelVerdict, LandsTwoSecondsLaterOnWhoeverIsInFrontThen) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 20));
    Ref<Customer> first = scene.manager->firstCustomer;
    Ref<Customer> second = scene.manager->secondCustomer;
    ASSERT_TRUE(first && second);
    d.customerInFront = first;
    d.ApproveCustomerInFront();
    scene.world.Advance(1.0);
    d.customerInFront = second;  // the customer ray confirmed another meanwhile
    scene.world.Advance(0.95);
    EXPECT_FALSE(second->isAccepeted);
    scene.world.Advance(0.1);
    EXPECT_TRUE(second->isAccepeted);
    EXPECT_FALSE(first->isAccepeted || first->isRejected);
}

TEST(PanelVerdict, TwoPressesDeliverTwoVerdictsTwoSecondsAfterEach) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 20));
    d.customerInFront = scene.manager->firstCustomer;
    const int before = StaticPlayerPrefs::CustomersRejected();
    d.RejectCustomerInFront();
    scene.world.Advance(0.5);
    d.RejectCustomerInFront();
    scene.world.Advance(1.55);
    EXPECT_EQ(StaticPlayerPrefs::CustomersRejected(), before + 1);
    scene.world.Advance(0.5);
    EXPECT_EQ(StaticPlayerPrefs::CustomersRejected(), before + 2);
}

TEST(PanelVerdict, ShowsWhileACustomerStandsReadyAndGoesAwayOnceDecided) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    ASSERT_TRUE(d.ApproveOrRejectPanel);
    EXPECT_FALSE(d.ApproveOrRejectPanel->activeSelf());
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 20));
    scene.world.Step();
    EXPECT_TRUE(d.ApproveOrRejectPanel->activeSelf());
    GameObject* approve = scene.world.Find("VerdictControls/ApproveOrRejectPanel/ApproveButton");
    ASSERT_TRUE(approve);
    d.customerInFront = scene.manager->firstCustomer;
    Ref<Customer> c = scene.manager->firstCustomer;
    ASSERT_TRUE(approve->GetComponent<Button>()->Press());
    EXPECT_FALSE(d.ApproveOrRejectPanel->activeSelf()) << "put away at the press";
    scene.world.Step();
    EXPECT_FALSE(d.ApproveOrRejectPanel->activeSelf()) << "one press per customer";
    scene.world.Advance(2.1);
    EXPECT_TRUE(c && c->isAccepeted);
}

TEST(DestroyedCustomer, NeitherAVerdictNorAStampNorAReturnTripsOnIt) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    scene.Pick("ApprovalStamp");
    scene.AimAtReadyCustomer();
    ASSERT_TRUE(d.customerInFront);
    d.ApproveCustomerInFront();
    scene.world.Destroy(d.customerInFront->gameObject());
    scene.world.Step();
    ASSERT_FALSE(d.customerInFront);
    d.UseItem();  // the stamp finds nobody, yet gives itself back
    EXPECT_TRUE(d.isDetecting);
    scene.world.Advance(2.5);
    EXPECT_TRUE(scene.AtSlot("ApprovalStamp"));
    d.ReturnItem();
    d.AfterTaskCompletedAcceptOrRejectPanel();
    EXPECT_FALSE(d.isUsingItem);
}

TEST(AfterTaskCompleted, LeavesAHeldItemInTheHandAndGoesBackToAiming) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    scene.Pick("Helmet");
    d.isUsingItem = true;
    d.TurnOnUseAndThrowBtn(true);
    d.AfterTaskCompletedAcceptOrRejectPanel();
    EXPECT_TRUE(d.isDetecting);
    EXPECT_FALSE(d.isPickingItem || d.isUsingItem);
    EXPECT_FALSE(scene.Shown(d.ItemThrowBtn) || scene.Shown(d.ItemUseBtn));
    scene.world.Advance(1.0);
    EXPECT_EQ(scene.Tool("Helmet"), nullptr) << "not back on the table";
    EXPECT_FALSE(scene.Shown(d.punchBtn)) << "and no punch button scheduled";
}

}  // namespace
}  // namespace vr::game
