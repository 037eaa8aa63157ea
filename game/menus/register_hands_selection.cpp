#include "game/menus/register_menus.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterHandsSelectionComponents() {}

}  // namespace vr::game
