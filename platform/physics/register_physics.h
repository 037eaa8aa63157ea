#pragma once
namespace vr {
// Makes the collider and body types creatable from content by name.
void RegisterPhysicsComponents();
}  // namespace vr
