#pragma once
// The three ways a windowed run goes, each over an opened session; each returns the exit code.
#include <ostream>

#include "app/options.h"

namespace vr::app {

class WindowSession;

// Straight to game time --at without drawing, then that one frame saved as a PNG.
int RunScreenshot(WindowSession& session, const Options& options);
// --bench-frames frames flat out (after reaching --bench-at untimed), timings printed to `out`.
int RunBench(WindowSession& session, const Options& options, std::ostream& out);
// Real time until the player quits: as many logic steps as the clock asks for, one frame drawn each turn.
int RunInteractive(WindowSession& session, const Options& options, std::ostream& out);

}  // namespace vr::app
