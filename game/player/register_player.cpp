#include "game/player/register_player.h"

#include "game/player/fps_hands_animator_controller.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterPlayerComponents() {
    RegisterComponent<PlayerDetection>("PlayerDetection");
    RegisterComponent<Item>("Item");
    RegisterComponent<FPSHandsAnimatorController>("FPSHandsAnimatorController");
}

}  // namespace vr::game
