#pragma once
// Switches its own object off delayTime seconds after each switch-on.
#include "platform/core/component.h"

namespace vr::game {

class TurnoffAfterDelay : public Component {
public:
    void OnEnable() override;
    void TurnOff();

    float DelayTime() const { return delayTime; }

    template <class V>
    static void Fields(V& v, TurnoffAfterDelay& c) {
        v("delayTime", c.delayTime);
    }
    template <class M>
    static void Methods(M& m) {
        m("TurnOff", &TurnoffAfterDelay::TurnOff);
    }

private:
    float delayTime = 0;
};

}  // namespace vr::game
