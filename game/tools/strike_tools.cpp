/*
 * Both tools start a hand animation and a 0.01 s timer that ends in StrikeLands. The customer is
 * looked up when the timer fires, not when the strike begins, so whoever is in front at that
 * moment takes the hit.
 */
#include "game/tools/strike_tools.h"

#include "game/customers/customer.h"
#include "game/player/fps_hands_animator_controller.h"
#include "game/player/item.h"
#include "game/tools/tool_common.h"

namespace vr::game {

void tools::StrikeLands(IUseable& tool) {
    Customer* customer = CustomerInFront();
    // With nobody in front the animation still plays, but there is no hit and no report.
    if (!customer) return;
    customer->ReceiveBoxingOrKnuckleHit();
    if (Item* item = tool.GetComponent<Item>()) ReportUseFor(customer, item->features);
}

void Boxing::StartPunchingReactionOnCustomer() {
    if (FPSHandsAnimatorController* hands = tools::Hands()) hands->Punch();
    Invoke("DelayedFalling", tools::kFallDelay, [this] { tools::StrikeLands(*this); });
}

void BaseBallBat::StartBatHitReactionOnCustomer() {
    Invoke("DelayedFalling", tools::kFallDelay, [this] { tools::StrikeLands(*this); });
    // The swing reports the use too: one swing counts twice.
    if (FPSHandsAnimatorController* hands = tools::Hands()) hands->SwingItem();
}

}  // namespace vr::game
