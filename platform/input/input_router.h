#pragma once
// Decides where each device event goes: the UI first (buttons, joystick), else the look and the
// keys of the InputState. Also keeps the pointer-capture rule: while a first-person rig wants the
// mouse, Esc lets it go and a click that lands off the UI takes it back; a screen that asks for the
// cursor (InputState::cursorWanted) holds it free and, once it lets go, the look comes back at once.
#include <cstdint>
#include <map>

#include "platform/core/math.h"
#include "platform/input/input_state.h"

namespace vr {

class UISystem;

class InputRouter {
public:
    InputRouter(InputState& state, UISystem* ui) : state_(state), ui_(ui) {}
    void SetUi(UISystem* ui) { ui_ = ui; }

    // Whether anything in the scene wants the mouse for looking (set by the loop each frame).
    void SetCaptureWanted(bool wanted);
    // The pointer should be captured now.
    // Not while fingers drive the game: a touch screen has no mouse to hold.
    bool ShouldCapture() const {
        return captureWanted_ && !releasedByPlayer_ && !state_.cursorWanted && !touching_;
    }

    void Key(KeyCode key, bool down);
    // Pointer position in window pixels; `delta` is relative motion.
    void MouseMotion(Vec2 pos, Vec2 delta);
    void MouseButton(KeyCode button, bool down, Vec2 pos);
    // Fingers by device id; positions in window pixels, `screen` the window size.
    void TouchDown(int64_t finger, Vec2 pos, Vec2 screen);
    void TouchMove(int64_t finger, Vec2 pos);
    void TouchUp(int64_t finger, Vec2 pos);
    // Focus lost: let go of keys, fingers and UI pointers.
    void ReleaseAll();
    // Window focus and minimising, as the window reports them; losing focus also releases all.
    void SetFocused(bool focused);
    void SetMinimised(bool minimised) { state_.minimised = minimised; }

private:
    struct Finger {
        int pointer;
        Vec2 last;
        bool look;  // drags the view (it went down off the UI, on the right half)
        bool ui;    // belongs to a UI button or joystick
    };
    InputState& state_;
    UISystem* ui_;
    bool captureWanted_ = false;
    bool releasedByPlayer_ = false;
    bool cursorHeld_ = false;  // cursorWanted as last seen by SetCaptureWanted
    bool mouseOnUi_ = false;
    bool touching_ = false;  // the last pointer down was a finger
    int nextPointer_ = 1;    // 0 is the mouse
    std::map<int64_t, Finger> fingers_;
};

}  // namespace vr
