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
                         [](const auto& p) { return std::string(p.param.tool); });

// The panel decides for the customer it was shown for, the ready one at the guard, whoever the aim
// found before or meanwhile: Y on a customer never aimed at with a tool used to do nothing at all,
// and that customer stood at the door for good.
TEST(PanelVerdict, LandsTwoSecondsLaterOnTheReadyCustomerWhoeverTheAimFound) {
    struct Case {
        const char* label;
        bool aimedAtSecond;  // else never aimed at anyone
        bool approve;
    };
    for (const Case& c :
         {Case{"never aimed, approve", false, true}, Case{"never aimed, reject", false, false},
          Case{"aim on the one behind", true, true}}) {
        SCOPED_TRACE(c.label);
        PlayerScene scene;
        PlayerDetection& d = *scene.detection;
        ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 20));
        Ref<Customer> first = scene.manager->firstCustomer;
        Ref<Customer> second = scene.manager->secondCustomer;
        ASSERT_TRUE(first && second);
        d.customerInFront = c.aimedAtSecond ? second : Ref<Customer>();
        if (c.approve)
            d.ApproveCustomerInFront();
        else
            d.RejectCustomerInFront();
        scene.world.Advance(1.95);
        EXPECT_FALSE(first->isAccepeted || first->isRejected);
        scene.world.Advance(0.1);
        EXPECT_EQ(first->isAccepeted, c.approve);
        EXPECT_EQ(first->isRejected, !c.approve);
        EXPECT_FALSE(second->isAccepeted || second->isRejected);
    }
}

TEST(PanelVerdict, WithNobodyReadyAPressDecidesNothingAndLeavesThePanel) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    ASSERT_TRUE(scene.manager->firstCustomer);
    ASSERT_FALSE(scene.FirstReady()) << "still walking up";
    const int approved = StaticPlayerPrefs::CustomersApproved();
    d.ApproveOrRejectPanel->SetActive(true);  // as it would stand for an earlier customer
    GameObject* approve = scene.world.Find("VerdictControls/ApproveOrRejectPanel/ApproveButton");
    ASSERT_TRUE(approve);
    ASSERT_TRUE(approve->GetComponent<Button>()->Press());
    EXPECT_TRUE(d.ApproveOrRejectPanel->activeSelf()) << "the panel stays as it was";
    scene.world.Advance(2.5);
    EXPECT_EQ(StaticPlayerPrefs::CustomersApproved(), approved);
    EXPECT_FALSE(scene.manager->firstCustomer->isAccepeted);
}

// One customer gets one verdict: a second press before the first lands counts nothing twice.
TEST(PanelVerdict, ASecondPressForTheSameCustomerChangesNothing) {
    PlayerScene scene;
    PlayerDetection& d = *scene.detection;
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 20));
    const int before = StaticPlayerPrefs::CustomersRejected();
    d.RejectCustomerInFront();
    scene.world.Advance(0.5);
    d.RejectCustomerInFront();
    scene.world.Advance(1.55);
    EXPECT_EQ(StaticPlayerPrefs::CustomersRejected(), before + 1);
    scene.world.Advance(0.5);
    EXPECT_EQ(StaticPlayerPrefs::CustomersRejected(), before + 1);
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
