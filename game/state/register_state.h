#pragma once
namespace vr::game {
// Makes the game-state components creatable by name from content.
void RegisterStateComponents();
}  // namespace vr::game
