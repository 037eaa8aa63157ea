#pragma once
// Turns SDL events into router calls. Gamepads are opened as they are plugged in.
#include <SDL2/SDL_events.h>

#include "platform/core/math.h"

namespace vr {

class InputRouter;
class InputState;

// Returns true if the event was input (keys, mouse, touch, gamepad). `window` is in pixels.
bool FeedSdlEvent(const SDL_Event& e, InputRouter& router, InputState& state, Vec2 window);

}  // namespace vr
