/*
 * Ties each feedback component type to the name content creates it by; a new component in this
 * folder needs its own line here.
 */
#include "game/feedback/register_feedback.h"

#include "game/feedback/captions.h"
#include "game/feedback/game_feel_manager.h"
#include "game/feedback/message_manager.h"
#include "game/feedback/tool_arrow.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterFeedbackComponents() {
    RegisterComponent<MessageManager>("MessageManager");
    RegisterComponent<GameFeelManager>("GameFeelManager");
    RegisterComponent<ToolArrow>("ToolArrow");
    RegisterComponent<Captions>("Captions");
}

}  // namespace vr::game
