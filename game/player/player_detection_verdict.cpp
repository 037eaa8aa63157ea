// The verdict from the approve/reject panel, and the reset that ends a tool's task.
#include "game/player/approve_or_reject_panel_switch.h"
#include "game/player/fps_hands_animator_controller.h"
#include "game/player/player_detection.h"

namespace vr::game {

void PlayerDetection::ApproveCustomerInFront() {
    if (Customer* ready = ApproveOrRejectPanelSwitch::ReadyCustomer())
        StartRoutine(DelayedVerdict(Ref<Customer>(ready), true));
}

void PlayerDetection::RejectCustomerInFront() {
    if (Customer* ready = ApproveOrRejectPanelSwitch::ReadyCustomer())
        StartRoutine(DelayedVerdict(Ref<Customer>(ready), false));
}

// The verdict goes to the customer the panel was shown for, aimed at or not: one who was only
// ever looked at without a tool would otherwise stand at the door for good.
Routine PlayerDetection::DelayedVerdict(Ref<Customer> customer, bool approve) {
    co_await WaitForSeconds(kVerdictDelay);
    if (!customer || customer->isAccepeted || customer->isRejected) co_return;
    if (approve)
        customer->ApprovedWalk();
    else
        customer->RejectedWalk();
}

void PlayerDetection::TurnOnApproveOrRejectPanel() {
    BtnStatus(true, ApproveOrRejectPanel.Get());
}

void PlayerDetection::AfterTaskCompletedAcceptOrRejectPanel() {
    BtnStatus(false, ItemThrowBtn.Get());
    BtnStatus(false, ItemUseBtn.Get());
    if (FPSHandsAnimatorController) FPSHandsAnimatorController->StoptHoldingItem();
    isDetecting = true;
    isPickingItem = false;
    isUsingItem = false;
}

}  // namespace vr::game
