#include "app/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace vr::app {

FrameDrain DrainFrames(double accumulator, double elapsed, double step, double maxElapsed) {
    FrameDrain out;
    if (!(step > 0)) return out;
    if (!std::isfinite(elapsed)) elapsed = maxElapsed;
    double total = std::max(-step, accumulator) + std::clamp(elapsed, 0.0, maxElapsed);
    // Vsync frames measure a little either side of 1/60 s: borrowing up to 2 % of a step keeps
    // them at one step each instead of alternating 0 and 2. The debt is paid back next frame.
    out.steps = std::max(0, static_cast<int>(std::floor(total / step + 0.02)));
    out.remainder = total - out.steps * step;
    return out;
}

}  // namespace vr::app
