#include <gtest/gtest.h>

#include "app/window/gl_window.h"

namespace vr::app {
namespace {

TEST(RasterThreadsTest, TwoForEach720pOfWindowBetweenTwoAndFour) {
    const struct {
        int width, height, threads;
    } cases[] = {
        {1280, 720, 2},                 // the default window
        {640, 360, 2},                  // small windows still get two
        {0, 0, 2},       {-5, 720, 2},  // nonsense sizes fall back to the fewest
        {1281, 720, 4},                 // a pixel past 720p asks for the next pair
        {1920, 1080, 4},                // full HD is capped
        {3840, 2160, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlWindow::SoftwareRasterThreads(c.width, c.height), c.threads)
            << c.width << "x" << c.height;
}

}  // namespace
}  // namespace vr::app
