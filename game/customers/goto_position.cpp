/*
 * Handles a customer entering a destination trigger according to the trigger's authored flags and
 * the customer's verdict. OnTriggerEnter resolves the collider to a Customer and offers it to
 * three checks, which may send it on, destroy it or relocate it. The rejected walk spans two
 * triggers, linked by the shared is2ndTime flag.
 */
#include "game/customers/goto_position.h"

#include "game/customers/customer_trigger.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

namespace vr::game {

void GotoPosition::OnTriggerEnter(Collider* other) {
    Customer* c = CustomerOf(other);
    if (!c) return;
    // All three run: a destruction by one of them happens only at the end of the frame.
    Rejected(*c);
    DestroythisCustomer(*c);
    InsideOfClub(*c);
}

void GotoPosition::Rejected(Customer& c) {
    if (!c.isRejected || !isRejected) return;
    if (is2ndTime) {
        world().Destroy(c.gameObject());
        is2ndTime = false;
        return;
    }
    if (pointToMoveTowards)
        c.MoveTowardsPointWithRotation(Vec3{0, kRejectedYaw, 0}, pointToMoveTowards->transform().position(),
                                       kRejectedWalk);
    is2ndTime = true;
}

void GotoPosition::DestroythisCustomer(Customer& c) {
    if (c.isAccepeted && isPooledPos) world().Destroy(c.gameObject());
}

void GotoPosition::InsideOfClub(Customer& c) {
    // Only a purely accepted trigger relocates: a pooled one removes accepted customers instead.
    if (!isAccepted || isRejected || isPooledPos) return;
    if (!pointToMoveTowards) return;
    c.transform()->SetPosition(pointToMoveTowards->transform().position());
    tween::Rotate(c.transform(), Vec3{0, 180, 0}, 0.01f);
}

}  // namespace vr::game
