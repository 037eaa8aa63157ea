/*
 * Makes the quest manager known to the component registry by name.
 */
#include "game/quests/register_quests.h"

#include "game/quests/ac_quest_manager.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterQuestsComponents() {
    RegisterComponent<AC_QuestManager>("AC_QuestManager");
}

}  // namespace vr::game
