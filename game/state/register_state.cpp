#include "game/state/register_state.h"

#include "game/state/gameplay_manager.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterStateComponents() {
    RegisterComponent<GameplayManager>("GameplayManager");
}

}  // namespace vr::game
