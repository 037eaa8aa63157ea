#pragma once
namespace vr::game {
// Makes the street and ambience components creatable by name from content.
void RegisterStreetComponents();
}  // namespace vr::game
