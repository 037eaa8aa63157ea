#pragma once
// Sends passers-by from a pool onto the street: every 5 s one drawn pedestrian that is not already
// out walking is put at the start point and switched on.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class PedestrianController : public Component {
public:
    std::vector<Ref<GameObject>> pedestirans;

    static constexpr float kAttemptInterval = 5.0f;

    void Start() override;
    // One attempt; it schedules the next.
    void TurnOnRandomlyPedestrian();

    template <class V>
    static void Fields(V& v, PedestrianController& c) {
        v("defualtStartPos", c.defualtStartPos);
        v("pedestirans", c.pedestirans);
    }
    template <class M>
    static void Methods(M& m) {
        m("TurnOnRandomlyPedestrian", &PedestrianController::TurnOnRandomlyPedestrian);
    }

private:
    Ref<GameObject> defualtStartPos;
};

}  // namespace vr::game
