#include "game/street/turnoff_after_delay.h"

#include "platform/core/game_object.h"

namespace vr::game {

void TurnoffAfterDelay::OnEnable() {
    // A call left from an earlier switch-on would cut this one short.
    CancelInvoke("TurnOff");
    Invoke("TurnOff", delayTime, [this] { TurnOff(); });
}

void TurnoffAfterDelay::TurnOff() {
    gameObject()->SetActive(false);
}

}  // namespace vr::game
