#pragma once
// Plays a parsed input script into the router as the game clock reaches each command's time, so
// a scripted run goes through exactly the paths real devices take.
#include <cstddef>
#include <functional>
#include <vector>

#include "app/input_script.h"
#include "platform/core/math.h"
#include "platform/input/input_state.h"

namespace vr {
class InputRouter;
}

namespace vr::app {

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
    // Applies every command due by `gameTime`; `window` is the window size in pixels.
    void Apply(double gameTime, InputRouter& router, Vec2 window);
    bool finished() const { return next_ >= commands_.size(); }
    // Offered every scripted left click and tap first, as the window offers real ones to the ad overlay;
    // returns true when it took the click.
    std::function<bool(Vec2)> clickTaker;

private:
    void Click(InputRouter& router, KeyCode button);
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    Vec2 cursor_{-1, -1};  // the scripted mouse's position (centre until it moves)
    int64_t nextFinger_ = 1000;
};

}  // namespace vr::app
