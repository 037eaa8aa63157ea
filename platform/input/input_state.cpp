#include "platform/input/input_state.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

#include <cctype>

namespace vr {
namespace {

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
        case kMouseLeft: return "LMB";
        case kMouseRight: return "RMB";
        case kMouseMiddle: return "MMB";
        default: break;
    }
    if (!Valid(key)) return "";
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
}

bool InputState::PausePressed() const {
    return Pressed(SDL_SCANCODE_ESCAPE) || Pressed(SDL_SCANCODE_P) || ButtonPressed(GamepadButton::Start);
}

void InputState::SetKey(KeyCode key, bool down) {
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

void InputState::ReleaseAll() {
    for (KeyCode k = 0; k < kKeyCount; ++k)
        if (down_[k]) SetKey(k, false);
    buttons_.reset();
    axes_.fill(0);
}

}  // namespace vr
