#pragma once
// The executable's command line: one table of options, parsed into Options or a one-line error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace vr::app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<double> seconds;  // game seconds to simulate before quitting; unset: run until quit
    int scene = 0;                  // build index of the first scene
    uint64_t seed = 1;
    std::string dataDir;                    // empty: the default (vr::DefaultDataDir in platform/prefs)
    LogLevel logLevel = LogLevel::Warning;  // what reaches the console; the log file takes info and up
    std::string autoplay;                   // a scripted player for headless runs ("verdicts"); empty: none

    // The window.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool noVsync = false;
    std::string screenshot;  // save the frame drawn at game time `at` as this PNG, then quit
    std::optional<double> at;
    std::string script;             // timed input commands to play
    int benchFrames = 0;            // > 0: draw this many frames flat out, print timings, quit
    bool benchPhases = false;       // with benchFrames: serialise logic, world, UI and present to time each
    std::optional<double> benchAt;  // with benchFrames: reach this game time untimed, then time the frames
};

struct ParseResult {
    Options options;
    std::string error;  // one line, empty when the arguments were good
    bool ok() const { return error.empty(); }
};

// `args` excludes the program name. Accepts "--name value" and "--name=value"; the last repeat wins.
ParseResult ParseOptions(const std::vector<std::string_view>& args);
ParseResult ParseOptions(int argc, const char* const* argv);

// The --help text, generated from the option table.
std::string UsageText();

// $XDG_DATA_HOME/velvet-rope, else $HOME/.local/share/velvet-rope; either argument may be null or empty.

}  // namespace vr::app
