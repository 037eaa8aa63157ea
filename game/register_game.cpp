#include "game/register_game.h"

#include "game/feedback/register_feedback.h"
#include "game/state/register_state.h"

namespace vr::game {

// One line per subsystem.
void RegisterGameComponents() {
    RegisterStateComponents();
    RegisterFeedbackComponents();
}

}  // namespace vr::game
