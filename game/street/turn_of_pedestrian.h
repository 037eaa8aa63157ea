#pragma once
// Takes a passer-by off the street once it has been out for TurnOffAfterDelaytime seconds, counted
// in whole-second ticks from each switch-on.
#include "platform/core/component.h"

namespace vr::game {

class TurnOfPedestrian : public Component {
public:
    float timeSpent = 0;
    float TurnOffAfterDelaytime = 38;

    void OnEnable() override;
    // For authored wiring: switches the pedestrian off TurnOffAfterDelaytime seconds from now.
    void TurnOffAfterDelay();
    void TurnOfThisPedestrians();

    template <class V>
    static void Fields(V& v, TurnOfPedestrian& c) {
        v("timeSpent", c.timeSpent);
        v("TurnOffAfterDelaytime", c.TurnOffAfterDelaytime);
    }
    template <class M>
    static void Methods(M& m) {
        m("TurnOffAfterDelay", &TurnOfPedestrian::TurnOffAfterDelay);
        m("TurnOfThisPedestrians", &TurnOfPedestrian::TurnOfThisPedestrians);
    }

private:
    Routine CountTimeOnStreet();
};

}  // namespace vr::game
