/*
 * Feeds due commands to the input router in list order, keeping its place in the list and a
 * scripted cursor between calls. Left clicks and taps are offered to clickTaker first and reach
 * the router only when it is unset or declines.
 */
#include "app/script_player.h"

#include "platform/input/input_router.h"
#include "platform/input/input_state.h"

namespace vr::app {

void ScriptPlayer::Click(InputRouter& router, KeyCode button) {
    if (button == kMouseLeft && clickTaker && clickTaker(cursor_)) return;
    router.MouseButton(button, true, cursor_);
    router.MouseButton(button, false, cursor_);
}

void ScriptPlayer::Apply(double gameTime, InputRouter& router, Vec2 window) {
    if (cursor_.x < 0) cursor_ = window * 0.5f;
    using K = ScriptCommand::Kind;
    // Half a frame of slack: a command at 1.5 s is due on the frame that ends at 1.5.
    while (next_ < commands_.size() && commands_[next_].time <= gameTime + 1.0 / 120) {
        // next_ moves on before the command runs, so each command is played once.
        const ScriptCommand& c = commands_[next_++];
        switch (c.kind) {
            case K::KeyDown:
                router.Key(InputState::KeyFromName(c.key), true);
                break;
            case K::KeyUp:
                router.Key(InputState::KeyFromName(c.key), false);
                break;
            case K::KeyPress: {
                KeyCode k = InputState::KeyFromName(c.key);
                // Codes from kMouseLeft upwards are handled as mouse buttons, so a press of one
                // becomes a click at the scripted cursor.
                if (k >= kMouseLeft) {
                    Click(router, k);
                } else {
                    router.Key(k, true);
                    router.Key(k, false);
                }
                break;
            }
            case K::MouseMove:
                cursor_ += Vec2{c.x, c.y};
                router.MouseMotion(cursor_, {c.x, c.y});
                break;
            case K::Click:
                cursor_ = {c.x, c.y};
                Click(router, kMouseLeft);
                break;
            case K::Tap: {
                // Fractions become pixels: in a 1280 by 720 window, "tap 0.5 0.25" lands at 640,
                // 180. The scripted cursor stays where it was.
                Vec2 p{c.x * window.x, c.y * window.y};
                if (clickTaker && clickTaker(p)) break;
                int64_t finger = nextFinger_++;
                router.TouchDown(finger, p, window);
                router.TouchUp(finger, p);
                break;
            }
        }
    }
}

}  // namespace vr::app
