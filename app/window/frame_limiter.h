#pragma once
// Paces drawing to the display's rate when the swap does not wait for the display (vsync off or
// refused): without it a window draws flat out and keeps a core or two busy for frames nobody sees.
#include <optional>

namespace vr::app {

class FrameLimiter {
public:
    // `hz` of the display; 0 or less (unknown) paces at 60.
    explicit FrameLimiter(double hz);

    double period() const { return period_; }
    // `now` in seconds on a steady clock, taken when the frame is ready to present. Returns the
    // seconds to wait before presenting it. Frames keep to a fixed beat; one that runs later than a
    // whole period starts a new beat instead of rushing the next ones out to catch up.
    double Wait(double now);

private:
    double period_;
    std::optional<double> next_;
};

}  // namespace vr::app
