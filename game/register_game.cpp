/*
 * Gathers the registrations of all the subsystems listed here into one call. Each of them hands
 * its own component types to the registry, so a new subsystem needs its line here before content
 * can name its types.
 */
#include "game/register_game.h"

#include "game/customers/register_customers.h"
#include "game/feedback/register_feedback.h"
#include "game/menus/register_menus.h"
#include "game/player/register_player.h"
#include "game/quests/register_quests.h"
#include "game/settings/register_settings.h"
#include "game/state/register_state.h"
#include "game/street/register_street.h"
#include "game/tools/register_tools.h"

namespace vr::game {

// One line per subsystem.
void RegisterGameComponents() {
    RegisterStateComponents();
    RegisterFeedbackComponents();
    RegisterCustomersComponents();
    RegisterQuestsComponents();
    RegisterPlayerComponents();
    RegisterToolsComponents();
    RegisterMenusComponents();
    RegisterSettingsComponents();
    RegisterStreetComponents();
}

}  // namespace vr::game
