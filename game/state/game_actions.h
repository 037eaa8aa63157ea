#pragma once
// The guard's actions beyond walking, jumping and pausing (those come with the rig): the one table
// the key badges, the controls card and the controls panel all read. An action added here gets its
// row in the panel and on the card by itself.
namespace vr {
class ActionMap;
class World;
}  // namespace vr

namespace vr::game {

void DeclareGameActions(ActionMap& map);
// Declares the actions on the world's input and takes the player's keys from the preference store.
void InstallControls(World& world);
// Keeps the world's keys in the preference store and flushes it.
void SaveControls(World& world);

}  // namespace vr::game
