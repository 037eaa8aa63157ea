#pragma once
// The approval stamp: the customer in front walks into the club at once.
#include "game/tools/iuseable.h"

namespace vr::game {

class ApproveCustomer : public IUseable {
public:
    void UseItem() override;

    template <class V>
    static void Fields(V& v, ApproveCustomer& c) {
        IUseable::Fields(v, c);
    }
};

}  // namespace vr::game
