#include "game/state/gameplay_manager.h"

namespace vr::game {

void GameplayManager::Awake() {
    // A newly loaded gameplay scene always takes over the slot.
    instance = Self<GameplayManager>();
}

void GameplayManager::TurnOnArrow() {
    if (firstArrow) firstArrow->SetActive(false);
}

}  // namespace vr::game
