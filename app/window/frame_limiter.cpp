/*
 * Holds frames to a steady beat by tracking when the next one is due.
 */
#include "app/window/frame_limiter.h"

#include <algorithm>

namespace vr::app {

FrameLimiter::FrameLimiter(double hz) : period_(1.0 / (hz > 0 ? hz : 60.0)) {}

double FrameLimiter::Wait(double now) {
    // A due time more than one period ahead also restarts the beat, so callers should sleep out
    // each wait before calling again.
    if (!next_ || now - *next_ >= period_ || *next_ - now > period_) {
        next_ = now + period_;
        return 0;
    }
    double wait = std::max(0.0, *next_ - now);
    *next_ += period_;
    return wait;
}

}  // namespace vr::app
