#pragma once
// Holds the world's InputState: the window (or a script, or a test) feeds it between frames, the
// components read it during a frame, and it forgets the frame's edges and deltas after LateUpdate.
#include "platform/core/system.h"
#include "platform/input/input_state.h"

namespace vr {

class World;

class InputSystem : public System {
public:
    InputState state;

    // The world's input system, or nullptr when it has none (headless worlds without input).
    static InputSystem* Of(World& world);
    static InputState* StateOf(World& world) {
        InputSystem* s = Of(world);
        return s ? &s->state : nullptr;
    }

    void LateUpdate(World&, float) override { state.EndFrame(); }
};

}  // namespace vr
