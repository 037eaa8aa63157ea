#pragma once
// Tells the player, once, when their saved progress could not be read or saved: the store only
// logs, and a player never reads the log.
#include "platform/core/system.h"

namespace vr::game {

class SaveNotice : public System {
public:
    // Waits for a message line in the scene (the gameplay HUD) before taking the store's notice.
    void Update(World& world, float dt) override;
};

}  // namespace vr::game
