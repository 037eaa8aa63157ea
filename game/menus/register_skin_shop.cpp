/*
 * Ties the skin shop's component names to their classes in the component registry, together with
 * SkinPrint, which reads the shop's stored selection in gameplay.
 */
#include "game/menus/register_menus.h"
#include "game/menus/skin_data.h"
#include "game/menus/skin_manager.h"
#include "game/menus/skin_print.h"
#include "game/menus/skin_shop_screen.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterSkinShopComponents() {
    RegisterComponent<SkinData>("SkinData");
    RegisterComponent<SkinManager>("SkinManager");
    RegisterComponent<SkinPrint>("SkinPrint");
    RegisterComponent<SkinShopScreen>("SkinShopScreen");
}

}  // namespace vr::game
