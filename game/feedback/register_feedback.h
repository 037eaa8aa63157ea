#pragma once
namespace vr::game {
// Makes the feedback components creatable by name from content.
void RegisterFeedbackComponents();
}  // namespace vr::game
