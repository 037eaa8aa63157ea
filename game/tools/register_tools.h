#pragma once

namespace vr::game {

// Every tool component, by the name content uses.
void RegisterToolsComponents();

}  // namespace vr::game
