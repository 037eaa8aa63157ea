#pragma once
// The hands and eyes of a scripted player: turns the guard's view toward a point the way the look
// inputs do, and presses the on-screen buttons the way a tap does. Nothing here calls tool code.
#include <string>

#include "platform/core/math.h"

namespace vr {
class FirstPersonController;
class GameObject;
class World;
}  // namespace vr

namespace vr::game {

class AutoplayGuard {
public:
    static constexpr float kTurnRate = 240;   // degrees per second, a brisk mouse
    static constexpr float kOnTarget = 0.4f;  // degrees

    // Finds the rig; false while it is not in the scene (the cutscene still plays).
    bool Attach(World& world);
    // One frame's turn toward `point`; true once the view axis points at it.
    bool TurnToward(Vec3 point, float dt);
    // Clicks the button on `button` if a player could: true if it did.
    static bool Press(GameObject* button);
    static bool Shown(GameObject* button);

private:
    FirstPersonController* rig_ = nullptr;
};

}  // namespace vr::game
