#include "game/customers/customer_trigger.h"

#include "game/customers/customer.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace vr::game {

bool IsTaggedCustomer(Collider* other) {
    return other && other->gameObject() && other->gameObject()->CompareTag("Customer");
}

Customer* CustomerOf(Collider* other) {
    if (!IsTaggedCustomer(other)) return nullptr;
    if (auto* c = other->gameObject()->GetComponent<Customer>()) return c;
    // A collider on a child of the character reports for the body on the root.
    if (Rigidbody* body = other->attachedRigidbody()) return body->gameObject()->GetComponent<Customer>();
    return nullptr;
}

}  // namespace vr::game
