/*
 * Keeps held state and per-frame edges apart. SetKey and SetButton record an edge only when the
 * held state changes, the action queries read keys through AnyOf, and EndFrame drops the edges
 * while held keys, buttons and axes carry over. A key tapped between two frames is therefore still
 * seen as pressed.
 */
#include "platform/input/input_state.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

#include <cctype>

namespace vr {
namespace {

// The casts matter: tolower is undefined for negative char values other than EOF.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

KeyCode InputState::KeyFromName(std::string_view name) {
    if (name.empty()) return kNoKey;
    if (SameName(name, "MouseLeft")) return kMouseLeft;
    if (SameName(name, "MouseRight")) return kMouseRight;
    if (SameName(name, "MouseMiddle")) return kMouseMiddle;
    // SDL's table lookup needs no initialised video subsystem.
    SDL_Scancode sc = SDL_GetScancodeFromName(std::string(name).c_str());
    return sc == SDL_SCANCODE_UNKNOWN ? kNoKey : static_cast<KeyCode>(sc);
}

std::string InputState::LabelOf(KeyCode key) {
    switch (key) {
        case kMouseLeft:
            return "LMB";
        case kMouseRight:
            return "RMB";
        case kMouseMiddle:
            return "MMB";
        case SDL_SCANCODE_ESCAPE:
            return "Esc";
        case SDL_SCANCODE_RETURN:
            return "Enter";
        default:
            break;
    }
    if (!Valid(key)) return "";
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
}

// Actions already go quiet under keysTaken inside AnyOf; gamepad buttons do not, hence the
// explicit test.
bool InputState::PausePressed() const {
    return ActionPressed("Pause") || (!keysTaken && ButtonPressed(GamepadButton::Start));
}

bool InputState::AnyOf(std::string_view id, bool (InputState::*test)(KeyCode) const) const {
    // Every test reads these keys: with none down, pressed or released, no action can be.
    if (keysTaken || (down_.none() && pressed_.none() && released_.none())) return false;
    const ActionMap::Action* a = actions.Find(id);
    // The test passed in picks held or pressed; either of the action's two codes is enough, and an
    // unknown id gives false.
    return a && ((this->*test)(a->key) || (this->*test)(a->fixed));
}

KeyCode InputState::FirstPressed() const {
    if (pressed_.none()) return kNoKey;
    for (KeyCode k = 0; k < kKeyCount; ++k)
        if (pressed_[k]) return k;
    return kNoKey;
}

void InputState::SetKey(KeyCode key, bool down) {
    // A repeated down for a held key stops here, so holding it gives one press.
    if (!Valid(key) || down_[key] == down) return;
    down_[key] = down;
    (down ? pressed_ : released_)[key] = true;
}

void InputState::SetButton(GamepadButton b, bool down) {
    int i = static_cast<int>(b);
    if (buttons_[i] == down) return;
    buttons_[i] = down;
    if (down) buttonsPressed_[i] = true;
}

void InputState::EndFrame() {
    pressed_.reset();
    released_.reset();
    buttonsPressed_.reset();
    mouseDelta_ = {0, 0};
    lookDrag_ = {0, 0};
}

// Keys go through SetKey so that their release edges are recorded. Buttons and axes are simply
// zeroed; otherwise a stick held at focus loss would keep its last value.
void InputState::ReleaseAll() {
    for (KeyCode k = 0; k < kKeyCount; ++k)
        if (down_[k]) SetKey(k, false);
    buttons_.reset();
    axes_.fill(0);
}

}  // namespace vr
