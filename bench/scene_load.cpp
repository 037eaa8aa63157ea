// Headless load time of every scene in the build order, and the process's peak memory once the
// gameplay scene is up.
//
//   build/bench_scene_load --benchmark_min_time=0.2
//
// Load/<Scene>: one LoadSceneNow, which first clears the previous copy of the scene (as a scene
// change does). Before the runs, a fresh world loads Gameplay and one frame runs; the header's
// peak_rss_after_gameplay_kib is VmHWM at that point, baseline_rss_kib VmRSS before the world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

namespace {

using namespace vr;
using Clock = std::chrono::steady_clock;

// A "Vm...:   1234 kB" line of /proc/self/status, in KiB; -1 if absent.
long StatusKib(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

void Load(benchmark::State& state, const std::string& scene) {
    GameWorld world;
    SceneManager* scenes = SceneManager::Of(world);
    double totalMs = 0;
    size_t objects = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        LoadResult result = scenes->LoadSceneNow(scene);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!result.ok()) {
            state.SkipWithError(result.message().c_str());
            break;
        }
        objects = world.Objects().size();
        state.PauseTiming();
        Log::Clear();  // the log keeps every line; don't let it grow across runs
        state.ResumeTiming();
    }
    state.counters["ms_per_load"] = totalMs / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(objects);
}

void MeasureGameplayMemory() {
    const long baseline = StatusKib("VmRSS");
    {
        GameWorld world;
        LoadResult result = SceneManager::Of(world)->LoadSceneNow("Gameplay");
        world.Step();
        benchmark::AddCustomContext("gameplay_load_ok", result.ok() ? "true" : result.message());
        benchmark::AddCustomContext("peak_rss_after_gameplay_kib", std::to_string(StatusKib("VmHWM")));
        benchmark::AddCustomContext("gameplay_objects", std::to_string(world.Objects().size()));
    }
    benchmark::AddCustomContext("baseline_rss_kib", std::to_string(baseline));
    Log::Clear();
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetPrintLevel(LogLevel::Off);
    MeasureGameplayMemory();

    std::vector<std::string> order;
    {
        GameWorld world;
        SceneManager* scenes = SceneManager::Of(world);
        for (int i = 0; i < scenes->SceneCount(); ++i) order.push_back(scenes->NameOf(i));
    }
    for (const std::string& name : order)
        benchmark::RegisterBenchmark(("Load/" + name).c_str(), Load, name)->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
