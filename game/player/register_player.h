#pragma once

namespace vr::game {

void RegisterPlayerComponents();

}  // namespace vr::game
