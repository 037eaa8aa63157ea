/*
 * Two separate paths switch the object off: the tick routine started on each enable, and the
 * delayed call set up by TurnOffAfterDelay.
 */
#include "game/street/turn_of_pedestrian.h"

#include "platform/core/game_object.h"

namespace vr::game {

void TurnOfPedestrian::OnEnable() {
    // A reused pedestrian still holds the count from its last walk.
    timeSpent = 0;
    StartRoutine(CountTimeOnStreet());
}

Routine TurnOfPedestrian::CountTimeOnStreet() {
    // With 38 the test still passes at 38, so the loop ends after 39 waits.
    while (timeSpent <= TurnOffAfterDelaytime) {
        co_await WaitForSeconds(1);
        timeSpent += 1;
    }
    gameObject()->SetActive(false);
}

void TurnOfPedestrian::TurnOffAfterDelay() {
    Invoke("TurnOfThisPedestrians", TurnOffAfterDelaytime, [this] { TurnOfThisPedestrians(); });
}

void TurnOfPedestrian::TurnOfThisPedestrians() {
    gameObject()->SetActive(false);
}

}  // namespace vr::game
