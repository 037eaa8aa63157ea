#pragma once
// The headless run of the game: build the world, load the first scene, step it, save on the way out.
#include <ostream>

#include "app/options.h"

namespace vr::app {

// Runs until --seconds of game time have passed (or, without it, in real time until SIGINT/SIGTERM),
// prints one closing line to `out` and returns the exit code.
int RunHeadless(const Options& options, std::ostream& out);

}  // namespace vr::app
