/*
 * Takes one SDL event at a time and passes it on: keys, mouse and touches go to the router, while
 * gamepad axes and buttons are written straight into the input state. The mapping functions first
 * turn SDL's codes into the project's own; a code without a counterpart is dropped, yet its event
 * still counts as input. Where a press arrives both as mouse and as finger, the finger events are
 * the ones used.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_touch.h>

#include "platform/core/log.h"
#include "platform/input/input_router.h"
#include "platform/input/input_state.h"

namespace vr {
namespace {

KeyCode MouseKey(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return kMouseLeft;
        case SDL_BUTTON_RIGHT:
            return kMouseRight;
        case SDL_BUTTON_MIDDLE:
            return kMouseMiddle;
        default:
            return kNoKey;
    }
}

// Returns false and leaves `out` unset for an axis it does not map, so the caller must test the
// result before reading it.
bool MapAxis(Uint8 axis, GamepadAxis& out) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = GamepadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = GamepadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = GamepadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = GamepadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = GamepadAxis::TriggerLeft;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = GamepadAxis::TriggerRight;
            return true;
        default:
            return false;
    }
}

// Face buttons are named by position, so SDL's A becomes South. The D-pad, the stick clicks and
// the guide button fall through to false, with `out` left unset.
bool MapButton(Uint8 button, GamepadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightShoulder;
            return true;
        default:
            return false;
    }
}

// With SDL's mouse-to-touch hint every left-button press and drag also arrives as a finger; the
// mouse copies are dropped so one press is not taken twice.
bool MouseIsTouch() {
    // The hint is read once, at the first call, so it must be set before the first mouse event
    // arrives; later changes have no effect here.
    static const bool on = SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_FALSE) == SDL_TRUE;
    return on;
}

}  // namespace

bool FeedSdlEvent(const SDL_Event& e, InputRouter& router, InputState& state, Vec2 window) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key repeats its down event; swallowing the repeats gives the router one down
            // and one up per press.
            if (e.key.repeat) return true;
            router.Key(static_cast<KeyCode>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            // Touches also arrive as synthetic mouse events; the finger events handle them.
            if (e.motion.which == SDL_TOUCH_MOUSEID || MouseIsTouch()) return true;
            router.MouseMotion({float(e.motion.x), float(e.motion.y)},
                               {float(e.motion.xrel), float(e.motion.yrel)});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || MouseIsTouch()) return true;
            if (KeyCode k = MouseKey(e.button.button); k != kNoKey)
                router.MouseButton(k, e.type == SDL_MOUSEBUTTONDOWN, {float(e.button.x), float(e.button.y)});
            return true;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window, so they are scaled to pixels:
            // x 0.25 in a window 1920 wide becomes 480.
            router.TouchDown(e.tfinger.fingerId, {e.tfinger.x * window.x, e.tfinger.y * window.y}, window);
            return true;
        case SDL_FINGERMOTION:
            router.TouchMove(e.tfinger.fingerId, {e.tfinger.x * window.x, e.tfinger.y * window.y});
            return true;
        case SDL_FINGERUP:
            router.TouchUp(e.tfinger.fingerId, {e.tfinger.x * window.x, e.tfinger.y * window.y});
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, as the open call expects. SDL sends a
            // pad's axis and button events only once it is open.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                Log::Info("Gamepad connected: {0}",
                          std::string(SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis a;
            // Maps 32767 to 1 and -32768 to about -1.00003, so a stick can pass -1 by a hair. No
            // dead zone is applied here.
            if (MapAxis(e.caxis.axis, a)) state.SetAxis(a, e.caxis.value / 32767.0f);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (MapButton(e.cbutton.button, b)) state.SetButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vr
