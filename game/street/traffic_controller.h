#pragma once
// Keeps one car of a set on the road at a time: on every beat all are switched off and one drawn
// car is switched on, so its drive clip starts over.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class TrafficController : public Component {
public:
    std::vector<Ref<GameObject>> trafficCars;

    static constexpr float kFirstBeat = 1.0f;
    static constexpr float kBeat = 8.1f;

    void Start() override;
    // One beat; run by the component's own repeat schedule.
    void TurnTrafficOnAfterDelay();

    template <class V>
    static void Fields(V& v, TrafficController& c) {
        v("trafficCars", c.trafficCars);
    }
    template <class M>
    static void Methods(M& m) {
        m("TurnTrafficOnAfterDelay", &TrafficController::TurnTrafficOnAfterDelay);
    }
};

}  // namespace vr::game
