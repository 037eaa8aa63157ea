/*
 * Checks the arithmetic and text formatting of the frame-time report on fixed numbers, so no
 * window or clock is needed. Samples go through Summarise, and separate calls check the exact
 * strings.
 */
#include "app/window/bench_report.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vr::app {
namespace {

TEST(BenchReport, MeanAndNearestRankP99) {
    std::vector<double> hundred(100);
    std::iota(hundred.begin(), hundred.end(), 1.0);  // 1..100 ms
    std::vector<double> shuffled = {5, 1, 9, 3};
    struct Case {
        const char* name;
        std::vector<double> ms;
        // Nearest rank picks a real sample after sorting: for four samples rank 4 of 4 gives 9,
        // and for a hundred rank 99 gives 99.
        double mean, p99;
    } cases[] = {
        {"none", {}, 0, 0},
        {"one", {7.5}, 7.5, 7.5},
        {"unsorted", shuffled, 4.5, 9},
        {"hundred", hundred, 50.5, 99},
    };
    for (const Case& c : cases) {
        FrameTimes t = Summarise(c.ms);
        EXPECT_DOUBLE_EQ(t.mean, c.mean) << c.name;
        EXPECT_DOUBLE_EQ(t.p99, c.p99) << c.name;
    }
}

TEST(BenchReport, LinesCarryTheKeysTheScriptsRead) {
    EXPECT_EQ(FramesLine(300, {9.521, 12.006}, 131.04),
              "frames=300 mean_ms=9.52 p99_ms=12.01 first_frame_ms=131.0");
    // Totals over the run, printed per frame: 600 / 300 gives 2.00.
    const double sums[4] = {30, 600, 150, 3};
    EXPECT_EQ(PhasesLine(sums, 300), "phases_ms logic=0.10 world=2.00 ui=0.50 present=0.01");
}

}  // namespace
}  // namespace vr::app
