// Both stamps deliver the verdict, then give the stamp back to the table and free the hands.
#include "game/customers/customer.h"
#include "game/player/approve_customer.h"
#include "game/player/player_detection.h"
#include "game/player/reject_customer.h"

namespace vr::game {

namespace {
void Stamp(bool approve) {
    PlayerDetection* detection = PlayerDetection::instance.Get();
    if (!detection) return;
    if (Customer* customer = detection->customerInFront.Get()) {
        if (approve)
            customer->ApprovedWalk();
        else
            customer->RejectedWalk();
    }
    detection->ReturnItem();
}
}  // namespace

void ApproveCustomer::UseItem() {
    Stamp(true);
}

void RejectCustomer::UseItem() {
    Stamp(false);
}

}  // namespace vr::game
