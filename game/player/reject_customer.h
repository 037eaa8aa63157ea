#pragma once
// The rejection stamp: the customer in front walks off along the street at once.
#include "game/tools/iuseable.h"

namespace vr::game {

class RejectCustomer : public IUseable {
public:
    void UseItem() override;

    template <class V>
    static void Fields(V& v, RejectCustomer& c) {
        IUseable::Fields(v, c);
    }
};

}  // namespace vr::game
