#include "app/run.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/headless/headless_world.h"
#include "platform/core/log.h"

namespace vr::app {
namespace {

volatile std::sig_atomic_t g_quitRequested = 0;

void OnQuitSignal(int) { g_quitRequested = 1; }

void LoadStartScene(World& world, int buildIndex) {
    // >>> SCENE MANAGER CALL SITE: load build index `buildIndex` here once platform/scene/scene_manager.h
    // exists (the start-up scene is index 0). Until then the world starts empty.
    (void)world;
    if (buildIndex != 0) Log::Warning("No scene manager yet: --scene {0} is ignored", buildIndex);
}

void FlushPreferences(World& world) {
    // >>> PREFERENCE STORE CALL SITE: flush the store that SetUpWorld adds (platform/prefs) here, so
    // that a quit keeps what the game wrote since its last explicit flush.
    (void)world;
}

// True once the run should end: the asked-for game time is reached or a quit was requested.
bool Done(const World& world, const Options& options) {
    if (g_quitRequested) return true;
    if (!options.seconds) return false;
    const GameTime& t = world.time;
    // Half a frame of slack absorbs rounding in the accumulated clock: 5 s at 1/60 is exactly 300 frames.
    double slack = 0.5 * t.frameStep * std::max(0.0f, t.timeScale);
    if (*options.seconds - t.time <= slack) return true;
    // A paused game (time scale 0) never reaches the mark; real frames bound the run then.
    return t.timeScale <= 0 && t.unscaledTime >= *options.seconds;
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out) {
    WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.dataDir = options.dataDir.empty()
                               ? DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                               : options.dataDir;
    if (worldOptions.dataDir.empty()) Log::Warning("No home directory: preferences are kept in memory only");

    g_quitRequested = 0;
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    HeadlessWorld world(worldOptions);
    LoadStartScene(world, options.scene);

    const int64_t firstFrame = world.time.frameCount;
    // With --seconds the clock runs as fast as it can; without, frames keep pace with the wall clock
    // so an open-ended headless run behaves like the game would.
    const bool paced = !options.seconds;
    auto next = std::chrono::steady_clock::now();
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(world.time.frameStep));
    while (!Done(world, options)) {
        world.Step();
        if (paced) {
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }

    FlushPreferences(world);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);

    char line[96];
    std::snprintf(line, sizeof line, "ran %lld frames, %.2f s of game time",
                  static_cast<long long>(world.time.frameCount - firstFrame), world.time.time);
    out << line << "\n";
    return 0;
}

}  // namespace vr::app
