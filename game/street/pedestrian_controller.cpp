/*
 * Start makes the first attempt at once and each attempt schedules the next, forming an endless
 * chain.
 */
#include "game/street/pedestrian_controller.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace vr::game {

void PedestrianController::Start() {
    TurnOnRandomlyPedestrian();
}

void PedestrianController::TurnOnRandomlyPedestrian() {
    if (!pedestirans.empty()) {
        // The last one of the pool is never drawn.
        const int n = static_cast<int>(pedestirans.size());
        // Range leaves out its upper bound: 4 entries give Range(0, 3), so index 0 to 2.
        auto& walker = pedestirans[static_cast<size_t>(world().random.Range(0, n - 1))];
        if (walker && !walker->activeInHierarchy()) {
            if (defualtStartPos) walker->transform().SetPosition(defualtStartPos->transform().position());
            walker->SetActive(true);
        }
    }
    // Kept outside the checks, so an empty pool or a walker already out costs one attempt and does
    // not end the chain.
    Invoke("TurnOnRandomlyPedestrian", kAttemptInterval, [this] { TurnOnRandomlyPedestrian(); });
}

}  // namespace vr::game
