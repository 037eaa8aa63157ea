#pragma once
// The windowed game: SDL window, GL renderer, UI and overlays, real input, the fixed-step loop.
#include <ostream>

#include "app/options.h"

namespace vr::app {

// Returns the exit code: 0, 1 when the window or the first scene fails, 2 for a bad --script.
int RunWindowed(const Options& options, std::ostream& out);

}  // namespace vr::app
