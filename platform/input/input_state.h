#pragma once
// What the player's devices say this frame: keys (and mouse buttons) held, pressed and released,
// mouse motion, touch drags for looking, gamepad sticks and buttons. Fed between frames; the
// edges and deltas are consumed by the next logic frame (InputSystem clears them after it).
#include <array>
#include <bitset>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/input/action_map.h"
#include "platform/input/key_code.h"

namespace vr {

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton { South, East, West, North, Back, Start, LeftShoulder, RightShoulder, Count };

class InputState {
public:
    // "W", "Space", "Escape", "F11", "Left Shift", "MouseLeft"... (SDL's key names); kNoKey if unknown.
    static KeyCode KeyFromName(std::string_view name);
    // The short label a player reads on a button hint ("E", "Space", "LMB").
    static std::string LabelOf(KeyCode key);

    void SetKey(KeyCode key, bool down);
    bool Down(KeyCode key) const { return Valid(key) && down_[key]; }
    bool Pressed(KeyCode key) const { return Valid(key) && pressed_[key]; }
    bool Released(KeyCode key) const { return Valid(key) && released_[key]; }
    bool Down(std::string_view name) const { return Down(KeyFromName(name)); }
    bool Pressed(std::string_view name) const { return Pressed(KeyFromName(name)); }
    // The first key that went down this frame, lowest code first; kNoKey if none.
    KeyCode FirstPressed() const;
    // Forgets this frame's press of `key`: whoever reads it later this frame does not see it.
    void Consume(KeyCode key) {
        if (Valid(key)) pressed_[key] = false;
    }

    // The player's keys for the named actions (see ActionMap).
    ActionMap actions;
    bool ActionDown(std::string_view id) const { return AnyOf(id, &InputState::Down); }
    bool ActionPressed(std::string_view id) const { return AnyOf(id, &InputState::Pressed); }
    // Set while a screen takes the next key for itself (rebinding): actions and pausing hear nothing.
    bool keysTaken = false;

    // Relative mouse motion in pixels (y down), counted only while the pointer is captured.
    void AddMouseDelta(Vec2 d) { mouseDelta_ += d; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    // Touch drags on the look half of the screen, in pixels (y down).
    void AddLookDrag(Vec2 d) { lookDrag_ += d; }
    Vec2 lookDrag() const { return lookDrag_; }

    // Sticks in [-1, 1] (+y down, as SDL reports them), triggers in [0, 1].
    void SetAxis(GamepadAxis a, float v) { axes_[static_cast<int>(a)] = v; }
    float Axis(GamepadAxis a) const { return axes_[static_cast<int>(a)]; }
    void SetButton(GamepadButton b, bool down);
    bool ButtonDown(GamepadButton b) const { return buttons_[static_cast<int>(b)]; }
    bool ButtonPressed(GamepadButton b) const { return buttonsPressed_[static_cast<int>(b)]; }

    // The mouse drives the look (relative mode) rather than a cursor.
    bool pointerCaptured = false;
    // A finger has touched the screen this run: show the on-screen controls.
    bool touchSeen = false;
    // Window focus as the loop last heard it; a minimised window counts as away even if focused.
    bool focused = true;
    bool minimised = false;
    bool away() const { return !focused || minimised; }
    // Set by a screen over the scene (a pause menu) that needs the cursor: the pointer is let go
    // while it is set and taken back as soon as it clears.
    bool cursorWanted = false;

    // The pause action's keys (Esc, P) or a gamepad's Start went down this frame: whoever runs the
    // scene may pause.
    bool PausePressed() const;

    // Forgets edges and deltas; called once each logic frame has read them.
    void EndFrame();
    // Lets go of everything (focus lost).
    void ReleaseAll();

private:
    bool AnyOf(std::string_view id, bool (InputState::*test)(KeyCode) const) const;
    static bool Valid(KeyCode k) { return k >= 0 && k < kKeyCount; }
    std::bitset<kKeyCount> down_, pressed_, released_;
    Vec2 mouseDelta_{0, 0};
    Vec2 lookDrag_{0, 0};
    std::array<float, static_cast<int>(GamepadAxis::Count)> axes_{};
    std::bitset<static_cast<int>(GamepadButton::Count)> buttons_, buttonsPressed_;
};

}  // namespace vr
