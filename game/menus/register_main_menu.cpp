/*
 * Ties the main menu's component names to their classes in the component registry: the menu
 * controller, the club selection and the three ad components, each under its exact class name.
 */
#include "game/menus/ad_placements.h"
#include "game/menus/club_selection.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/register_menus.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterMainMenuComponents() {
    RegisterComponent<MainMenuController>("MainMenuController");
    RegisterComponent<ClubSelection>("ClubSelection");
    RegisterComponent<Show_Ad_Banner>("Show_Ad_Banner");
    RegisterComponent<Show_Ad_Interstitial>("Show_Ad_Interstitial");
    RegisterComponent<ShowInter>("ShowInter");
}

}  // namespace vr::game
