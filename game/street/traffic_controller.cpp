#include "game/street/traffic_controller.h"

#include "platform/core/world.h"

namespace vr::game {

void TrafficController::Start() {
    InvokeRepeating("TurnTrafficOnAfterDelay", kFirstBeat, kBeat, [this] { TurnTrafficOnAfterDelay(); });
}

void TrafficController::TurnTrafficOnAfterDelay() {
    for (auto& car : trafficCars)
        if (car) car->SetActive(false);
    if (trafficCars.empty()) return;
    // The last car is never drawn; with one car the empty range gives 0.
    const int n = static_cast<int>(trafficCars.size());
    const int pick = world().random.Range(0, n - 1);
    if (auto& car = trafficCars[static_cast<size_t>(pick)]) car->SetActive(true);
}

}  // namespace vr::game
