// The real executable in a real (virtual) window: a screenshot of the gameplay scene must show a
// picture, not a blank or single-colour frame.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// Runs the executable in a virtual window with `args`; its output lands in `dir`/log.txt.
int RunInWindow(const std::string& binary, const std::filesystem::path& dir, const std::string& args) {
    std::string run = binary + " " + args + " --data-dir " + (dir / "data").string();
    std::string command = OnPath("xvfb-run") ? "xvfb-run -a -s '-screen 0 1280x720x24' " + run
                                             : "env -u DISPLAY SDL_VIDEODRIVER=offscreen " + run;
    command = "XDG_STATE_HOME=" + (dir / "state").string() + " LP_NUM_THREADS=2 " + command + " > " +
              (dir / "log.txt").string() + " 2>&1";
    return std::system(command.c_str());
}

TEST(WindowSmoke, BenchTimesTheFramesAfterTheMomentAskedFor) {
    const char* binary = std::getenv("VR_BINARY");
    if (!binary || !std::filesystem::exists(binary))
        GTEST_SKIP() << "VR_BINARY is not set to the built executable";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vr_window_bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_EQ(RunInWindow(binary, dir, "--scene 2 --no-vsync --bench-frames 12 --bench-at 3 --bench-phases"),
              0)
        << "see " << (dir / "log.txt");
    std::ifstream in(dir / "log.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string log = text.str();
    ASSERT_TRUE(std::regex_search(
        log, m, std::regex(R"(frames=(\d+) mean_ms=([0-9.]+) p99_ms=([0-9.]+) first_frame_ms=([0-9.]+))")))
        << log;
    EXPECT_EQ(m[1], "12");
    EXPECT_GT(std::stod(m[2]), 0);
    EXPECT_GE(std::stod(m[3]), std::stod(m[2])) << "with 12 frames the p99 is the slowest";
    EXPECT_GT(std::stod(m[4]), 0) << "the first frame is shown before the untimed run to --bench-at";
    EXPECT_TRUE(
        std::regex_search(log, std::regex(R"(phases_ms logic=[0-9.]+ world=[0-9.]+ ui=[0-9.]+ present=)")))
        << log;
}

TEST(WindowSmoke, GameplayScreenshotIsAPicture) {
    const char* binary = std::getenv("VR_BINARY");
    if (!binary || !std::filesystem::exists(binary))
        GTEST_SKIP() << "VR_BINARY is not set to the built executable";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vr_window_smoke";
    std::filesystem::create_directories(dir);
    const std::filesystem::path shot = dir / "shot.png";
    std::filesystem::remove(shot);

    std::string run = std::string(binary) + " --scene 2 --screenshot " + shot.string() +
                      " --at 12 --data-dir " + (dir / "data").string() + " --log-level warning";
    // Under Xvfb when it is there, else SDL's offscreen driver (real GL through EGL, no display).
    std::string command = OnPath("xvfb-run") ? "xvfb-run -a -s '-screen 0 1280x720x24' " + run
                                             : "env -u DISPLAY SDL_VIDEODRIVER=offscreen " + run;
    // The run's log file stays in the test's folder, not the real ~/.local/state.
    command = "XDG_STATE_HOME=" + (dir / "state").string() + " LP_NUM_THREADS=2 " + command + " > " +
              (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "log.txt");

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Count distinct coarse colours and how bright the frame is: a blank or cleared frame has one.
    bool seen[4096] = {};
    int distinct = 0;
    long long brightness = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + i * 3;
        int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
        if (!seen[key]) {
            seen[key] = true;
            ++distinct;
        }
        brightness += p[0] + p[1] + p[2];
    }
    stbi_image_free(pixels);
    EXPECT_GT(distinct, 20) << "the frame is (nearly) one colour";
    EXPECT_GT(brightness / (w * h), 6) << "the frame is black";
}

}  // namespace
