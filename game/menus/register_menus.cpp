/*
 * Gathers the per-screen registration functions behind one call.
 */
#include "game/menus/register_menus.h"

namespace vr::game {

void RegisterMenusComponents() {
    RegisterMainMenuComponents();
    RegisterSkinShopComponents();
    RegisterHandsSelectionComponents();
}

}  // namespace vr::game
