/*
 * Ties the player component types to the text names under which content asks for them, one
 * registry call per type. Each string is a contract with the content that spells it, so a class
 * renamed in code must keep its old string or that content has to change along with it.
 */
#include "game/player/register_player.h"

#include "game/player/aim_caption.h"
#include "game/player/approve_customer.h"
#include "game/player/approve_or_reject_panel_switch.h"
#include "game/player/fps_hands_animator_controller.h"
#include "game/player/item.h"
#include "game/player/item_table_slot.h"
#include "game/player/player_detection.h"
#include "game/player/reject_customer.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterPlayerComponents() {
    RegisterComponent<PlayerDetection>("PlayerDetection");
    RegisterComponent<Item>("Item");
    RegisterComponent<FPSHandsAnimatorController>("FPSHandsAnimatorController");
    RegisterComponent<ItemTableSlot>("ItemTableSlot");
    RegisterComponent<ApproveCustomer>("ApproveCustomer");
    RegisterComponent<RejectCustomer>("RejectCustomer");
    RegisterComponent<ApproveOrRejectPanelSwitch>("ApproveOrRejectPanelSwitch");
    RegisterComponent<AimCaption>("AimCaption");
}

}  // namespace vr::game
