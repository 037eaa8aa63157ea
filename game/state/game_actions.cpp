/*
 * Fills the world's action map with the game's actions and reserved keys, and moves the player's
 * bindings between that map and the preference store. Without an input state, installing and
 * saving do nothing.
 */
#include "game/state/game_actions.h"

#include "game/state/static_player_prefs.h"
#include "platform/input/action_map.h"
#include "platform/input/input_system.h"
#include "platform/prefs/player_prefs.h"

namespace vr::game {

// The order here is the order of the rows on the card and the panel. Use has two keys, F and the
// left mouse button.
void DeclareGameActions(ActionMap& map) {
    map.Declare({"Pick", "Pick", "E", "", ""});
    map.Declare({"Use", "Use", "F", "MouseLeft", ""});
    map.Declare({"Throw", "Throw", "Q", "", ""});
    map.Declare({"Punch", "Punch", "R", "", ""});
    map.Declare({"Approve", "Approve", "Y", "", ""});
    map.Declare({"Reject", "Reject", "N", "", ""});
    map.Declare({"FaceDoor", "Face door", "H", "", ""});
    // Keys the window and the cards keep for themselves.
    map.Reserve("Return", "closing a card");
    map.Reserve("F1", "the scene view");
    map.Reserve("F3", "the frame stats");
    map.Reserve("F11", "fullscreen");
}

void InstallControls(World& world) {
    InputState* in = InputSystem::StateOf(world);
    if (!in) return;
    // Declared before loading, so the stored keys have actions to go to.
    DeclareGameActions(in->actions);
    in->actions.LoadFrom(PlayerPrefs::Current());
}

void SaveControls(World& world) {
    InputState* in = InputSystem::StateOf(world);
    if (!in) return;
    in->actions.SaveTo(PlayerPrefs::Current());
    StaticPlayerPrefs::SaveData();
}

}  // namespace vr::game
