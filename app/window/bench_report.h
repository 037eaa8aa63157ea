#pragma once
// Figures printed by --bench-frames, in lines the bench scripts read (key=value).
#include <string>
#include <vector>

namespace vr::app {

struct FrameTimes {
    double mean = 0, p99 = 0;
};
// Mean and 99th percentile (nearest rank) of frame times in milliseconds; zeros when empty.
FrameTimes Summarise(std::vector<double> ms);

// "frames=300 mean_ms=9.52 p99_ms=12.01 first_frame_ms=131.0"
std::string FramesLine(size_t frames, const FrameTimes& t, double firstFrameMs);
// `sums`: logic, world, UI and present, summed over `frames`; printed per frame.
std::string PhasesLine(const double (&sums)[4], size_t frames);

}  // namespace vr::app
