#include "game/register_game.h"

#include "game/state/register_state.h"

namespace vr::game {

// One line per subsystem.
void RegisterGameComponents() {
    RegisterStateComponents();
}

}  // namespace vr::game
