#pragma once
namespace vr::game {
// The quest subsystem's component types, so content can name them.
void RegisterQuestsComponents();
}  // namespace vr::game
