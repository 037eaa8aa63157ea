#pragma once
// Timed input for scripted runs, one command per line at a game time in seconds:
//   1.5 key W down        2.0 key W up        4 key E press
//   2.5 mouse move 40 0   (relative motion, pixels)
//   3.0 click 960 540     (window pixels)
//   3.5 tap 0.5 0.5       (a finger, fractions of the window)
// '#' starts a comment; blank lines are skipped. Times must not go backwards.
#include <string>
#include <vector>

namespace vr::app {

struct ScriptCommand {
    enum class Kind { KeyDown, KeyUp, KeyPress, MouseMove, Click, Tap };
    double time = 0;
    Kind kind = Kind::KeyPress;
    std::string key;  // keys
    float x = 0, y = 0;
    int line = 0;
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "FILE:LINE: what is wrong"; empty when good
    bool ok() const { return error.empty(); }
};

// Key names are SDL's ("W", "Space", "Escape") or MouseLeft/MouseRight; `fileName` names the errors.
ScriptParse ParseScript(const std::string& text, const std::string& fileName);
// Reads the file; a missing file is an error too.
ScriptParse LoadScript(const std::string& path);

}  // namespace vr::app
