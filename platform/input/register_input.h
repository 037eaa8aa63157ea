#pragma once
namespace vr {
// The player rig's controller and the key bindings of UI buttons.
void RegisterInputComponents();
}  // namespace vr
