/*
 * Ties the component names "PlayerSelection", "PlayerSkinLoader" and "HideWhileShown" to their
 * classes in the component registry, covering both choosing the hands and showing them in
 * gameplay.
 */
#include "game/menus/hide_while_shown.h"
#include "game/menus/player_selection.h"
#include "game/menus/player_skin_loader.h"
#include "game/menus/register_menus.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterHandsSelectionComponents() {
    RegisterComponent<PlayerSelection>("PlayerSelection");
    RegisterComponent<PlayerSkinLoader>("PlayerSkinLoader");
    RegisterComponent<HideWhileShown>("HideWhileShown");
}

}  // namespace vr::game
