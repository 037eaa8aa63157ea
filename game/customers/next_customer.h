#pragma once
// A queue waypoint: an undecided customer crossing it is steered onto the guard's position, and its
// arrival there brings the next customer into the queue.
#include "game/customers/customer.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class NextCustomer : public Component {
public:
    Ref<GameObject> nextWaypoint;
    Ref<Customer> currentwaitingCustomer;
    bool isfirst = false;
    bool islast = false;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    // Offered to authored bindings; nothing in the game calls it.
    void MoveTowardsNextPoint();

    static constexpr float kToGuard = 3.0f;
    static constexpr float kToNextWaypoint = 3.5f;

    template <class V>
    static void Fields(V& v, NextCustomer& c) {
        v("nextWaypoint", c.nextWaypoint);
        v("isfirst", c.isfirst);
        v("islast", c.islast);
    }
    template <class M>
    static void Methods(M& m) {
        m("MoveTowardsNextPoint", &NextCustomer::MoveTowardsNextPoint);
    }
};

}  // namespace vr::game
