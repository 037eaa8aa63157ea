#include "app/window/gl_driver_preload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vr::app {
namespace {

// The folders the player names come first, in their order, then the system's, each once.
TEST(GlDriverPreloadTest, LooksWhereMesasLoaderLooks) {
    const std::vector<std::string> system = GlDriverPreload::DriverFiles(nullptr);
    ASSERT_FALSE(system.empty());
    for (const std::string& f : system) EXPECT_TRUE(f.ends_with("/swrast_dri.so")) << f;
    EXPECT_EQ(GlDriverPreload::DriverFiles(""), system);

    const struct {
        const char* path;
        std::vector<std::string> first;
    } cases[] = {
        {"/opt/mesa/dri", {"/opt/mesa/dri/swrast_dri.so"}},
        {"/a:/b", {"/a/swrast_dri.so", "/b/swrast_dri.so"}},
        {"::/a::", {"/a/swrast_dri.so"}},  // empty parts name nothing
    };
    for (const auto& c : cases) {
        std::vector<std::string> files = GlDriverPreload::DriverFiles(c.path);
        ASSERT_EQ(files.size(), c.first.size() + system.size()) << c.path;
        EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), files.begin())) << c.path;
        EXPECT_TRUE(std::equal(system.begin(), system.end(), files.begin() + c.first.size())) << c.path;
    }
    // A system folder the player also names is not tried twice.
    const std::string dir = system.front().substr(0, system.front().rfind('/'));
    std::vector<std::string> files = GlDriverPreload::DriverFiles(dir.c_str());
    EXPECT_EQ(files, system);
}

}  // namespace
}  // namespace vr::app
