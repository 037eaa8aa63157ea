#include "game/feedback/register_feedback.h"

#include "game/feedback/game_feel_manager.h"
#include "game/feedback/message_manager.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterFeedbackComponents() {
    RegisterComponent<MessageManager>("MessageManager");
    RegisterComponent<GameFeelManager>("GameFeelManager");
}

}  // namespace vr::game
