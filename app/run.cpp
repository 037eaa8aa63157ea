#include "app/run.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/world/game_world.h"
#include "game/customers/autoplay_verdicts.h"
#include "game/player/autoplay_tools.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/prefs_system.h"
#include "platform/scene/scene_manager.h"

namespace vr::app {
namespace {

volatile std::sig_atomic_t g_quitRequested = 0;

void OnQuitSignal(int) {
    g_quitRequested = 1;
}

// False (with the loader's errors in the log) when the first scene does not load.
bool LoadStartScene(World& world, int buildIndex) {
    SceneManager* scenes = SceneManager::Of(world);
    if (!scenes) {
        Log::Warning("This world has no scene manager: starting with an empty world");
        return true;
    }
    LoadResult loaded = scenes->LoadSceneNow(buildIndex);
    if (!loaded.ok()) {
        std::fprintf(stderr, "velvetrope: could not load scene %d:\n%s\n", buildIndex,
                     loaded.message().c_str());
        return false;
    }
    return true;
}

void FlushPreferences(World& world) {
    // What the game wrote since its last explicit flush survives a quit. A failure is reported by
    // the store itself (once), and a store that could not read its file keeps away from it.
    if (auto* prefs = world.GetSystem<PrefsSystem>()) prefs->Flush();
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
    worldOptions.soundSamples = false;  // no audio device: only how long each sound lasts matters
    worldOptions.dataDir = options.dataDir.empty() ? vr::DefaultDataDir().string() : options.dataDir;
    if (worldOptions.dataDir.empty()) Log::Warning("No home directory: preferences are kept in memory only");

    g_quitRequested = 0;
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    if (!options.autoplay.empty() && options.autoplay != "verdicts" && options.autoplay != "tools") {
        std::fprintf(stderr, "velvetrope: unknown autoplay mode '%s' (known: verdicts, tools)\n",
                     options.autoplay.c_str());
        return 2;
    }
    GameWorld world(worldOptions);
    if (!LoadStartScene(world, options.scene)) return 1;
    game::AutoplayVerdicts* autoplay =
        options.autoplay == "verdicts" ? world.AddSystem<game::AutoplayVerdicts>() : nullptr;
    game::AutoplayTools* toolsBot =
        options.autoplay == "tools" ? world.AddSystem<game::AutoplayTools>() : nullptr;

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
    if (autoplay) out << autoplay->Summary() << "\n";
    if (toolsBot) out << toolsBot->Summary() << "\n";
    return 0;
}

}  // namespace vr::app
