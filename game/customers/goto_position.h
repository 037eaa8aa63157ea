#pragma once
// A destination trigger: ends the verdict walks inside the club and along the street.
#include "game/customers/customer.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class GotoPosition : public Component {
public:
    bool isAccepted = false;
    bool isRejected = false;
    bool isPooledPos = false;
    bool isFinalRejected = false;  // authored, read by none of the checks

    // Shared by every destination trigger and kept across scene loads: a rejected customer is sent on
    // at the first rejected trigger it enters and removed at the next one.
    static inline bool is2ndTime = false;

    void OnTriggerEnter(Collider* other) override;

    void Rejected(Customer& c);
    void DestroythisCustomer(Customer& c);
    void InsideOfClub(Customer& c);

    // The turn toward the second rejected trigger, and the walk there.
    static constexpr float kRejectedYaw = 84.577f;
    static constexpr float kRejectedWalk = 10.0f;

    template <class V>
    static void Fields(V& v, GotoPosition& c) {
        v("isAccepted", c.isAccepted);
        v("isRejected", c.isRejected);
        v("isPooledPos", c.isPooledPos);
        v("isFinalRejected", c.isFinalRejected);
        v("pointToMoveTowards", c.pointToMoveTowards);
    }

private:
    Ref<GameObject> pointToMoveTowards;
};

}  // namespace vr::game
