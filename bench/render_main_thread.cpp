// The renderer's own time on the calling thread for the guard's view 14 s into the gameplay scene
// at 1280x720 through SDL's offscreen driver: gathering, placing and sending the shapes, and
// llvmpipe's vertex shading and triangle binning, which its raster threads wait for. Rasterising is
// left out (each frame is finished untimed), so this is the main thread's share of a drawn frame.
//
//   LP_NUM_THREADS=2 taskset -c 3-5 build/bench_render_main_thread
//
// median_us shrugs off frames slowed by other work on a shared machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "bench/guard_view.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/register_audio.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl/offscreen_context.h"
#include "platform/render/gl/renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/network.h"
#include "platform/ui/register_ui.h"

using namespace vr;

namespace {

void BM_GuardViewMainThread(benchmark::State& state) {
    GameWorld world;
    OffscreenContext* view = bench::OpenGuardView(state, world, 1280, 720);
    if (!view) return;
    OffscreenContext& context = *view;
    Renderer renderer;
    if (!bench::InitRenderer(state, renderer)) return;
    for (int i = 0; i < 10; ++i) {
        renderer.Render(world, 1280, 720);
        context.Present();
    }
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        world.Step();
        glFinish();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        renderer.Render(world, 1280, 720);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        glFinish();
        context.Present();
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
}

}  // namespace

BENCHMARK(BM_GuardViewMainThread)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();

BENCHMARK_MAIN();
