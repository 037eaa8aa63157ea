#pragma once
namespace vr::game {
// Every game component type, so content can name them.
void RegisterGameComponents();
}  // namespace vr::game
