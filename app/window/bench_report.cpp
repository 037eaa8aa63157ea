/*
 * Boils frame times down to a mean and a 99th percentile, and formats them and the phase averages
 * as single lines without a newline.
 */
#include "app/window/bench_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vr::app {

FrameTimes Summarise(std::vector<double> ms) {
    FrameTimes t;
    if (ms.empty()) return t;
    for (double m : ms) t.mean += m;
    t.mean /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    // Ranks count from 1: 150 frames give ceil(148.5) = 149, which is index 148 in the sorted
    // times.
    size_t rank = static_cast<size_t>(std::ceil(static_cast<double>(ms.size()) * 0.99));
    t.p99 = ms[std::clamp<size_t>(rank, 1, ms.size()) - 1];
    return t;
}

std::string FramesLine(size_t frames, const FrameTimes& t, double firstFrameMs) {
    char line[160];
    std::snprintf(line, sizeof line, "frames=%zu mean_ms=%.2f p99_ms=%.2f first_frame_ms=%.1f", frames,
                  t.mean, t.p99, firstFrameMs);
    return line;
}

std::string PhasesLine(const double (&sums)[4], size_t frames) {
    // With no frames the sums are divided by 1, which keeps nan out of the line.
    double n = frames ? static_cast<double>(frames) : 1.0;
    char line[160];
    std::snprintf(line, sizeof line, "phases_ms logic=%.2f world=%.2f ui=%.2f present=%.2f", sums[0] / n,
                  sums[1] / n, sums[2] / n, sums[3] / n);
    return line;
}

}  // namespace vr::app
