#pragma once
// Which customer, if any, a collider entering a queue or destination trigger belongs to.
#include "platform/physics/collider.h"

namespace vr::game {

class Customer;

// The collider's object must be tagged "Customer" and carry a Customer (on itself or on the body it
// belongs to); anything else gives nullptr.
Customer* CustomerOf(Collider* other);
// True for any collider tagged "Customer", Customer component or not.
bool IsTaggedCustomer(Collider* other);

}  // namespace vr::game
