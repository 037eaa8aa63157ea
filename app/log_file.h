#pragma once
// Where the executable keeps its log file, and opening it at start-up.
#include <filesystem>

namespace vr::app {

// $XDG_STATE_HOME/velvet-rope/velvetrope.log (an absolute XDG_STATE_HOME only), else
// $HOME/.local/state/velvet-rope/velvetrope.log; empty when neither is usable. Either may be null.
std::filesystem::path LogFilePath(const char* xdgStateHome, const char* home);

// The same, from this process's environment (the password database when HOME is unset).
std::filesystem::path DefaultLogFilePath();

// Creates the folder and sends the log to `path` from now on, replacing the last run's file.
// A failure is one warning in the log; the game goes on without the file.
bool StartLogFile(const std::filesystem::path& path);

}  // namespace vr::app
