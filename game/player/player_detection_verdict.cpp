// The verdict from the approve/reject panel, and the reset that ends a tool's task.
#include "game/player/fps_hands_animator_controller.h"
#include "game/player/player_detection.h"

namespace vr::game {

void PlayerDetection::ApproveCustomerInFront() {
    StartRoutine(DelayedVerdict(true));
}

void PlayerDetection::RejectCustomerInFront() {
    StartRoutine(DelayedVerdict(false));
}

// Whoever stands confirmed in front when the delay is over gets the verdict, not who stood there
// at the press.
Routine PlayerDetection::DelayedVerdict(bool approve) {
    co_await WaitForSeconds(kVerdictDelay);
    Customer* customer = customerInFront.Get();
    if (!customer) co_return;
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
