/*
 * Reacts to customers entering and leaving a waypoint by recording who is there and steering the
 * undecided toward the guard. The guard's position comes from CustomerManager::instance, so
 * without a manager or a set playerPosition the customer is recorded but not redirected.
 */
#include "game/customers/next_customer.h"

#include "game/customers/customer_manager.h"
#include "game/customers/customer_trigger.h"
#include "platform/core/transform.h"

namespace vr::game {

void NextCustomer::OnTriggerEnter(Collider* other) {
    Customer* customer = CustomerOf(other);
    if (!customer) return;
    // Recorded before the verdict is looked at, so MoveTowardsNextPoint also works for a customer
    // who is already decided.
    currentwaitingCustomer = customer;
    const bool undecided = !customer->isAccepeted && !customer->isRejected && !customer->isStampedByPlayer;
    if (undecided) {
        CustomerManager* manager = CustomerManager::instance.Get();
        if (manager && manager->playerPosition)
            customer->MoveTowards(manager->playerPosition->transform().position(), kToGuard);
    } else if (islast && customer->isStampedByPlayer && !customer->isAccepeted && !customer->isRejected) {
        // Stamped yet neither approved nor rejected: no verdict produces this, kept for authored use.
        customer->StartWalkingTowardsFrontOfPlayer();
    }
}

void NextCustomer::OnTriggerExit(Collider* other) {
    if (IsTaggedCustomer(other)) currentwaitingCustomer = nullptr;
}

// Does nothing when the waypoint is unoccupied or is the end of its chain.
void NextCustomer::MoveTowardsNextPoint() {
    if (!currentwaitingCustomer || !nextWaypoint) return;
    currentwaitingCustomer->MoveTowardsPointWithoutRotation(nextWaypoint->transform().position(),
                                                            kToNextWaypoint);
}

}  // namespace vr::game
