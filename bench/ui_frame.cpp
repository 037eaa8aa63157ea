// The UI of the guard's view 14 s in, painted and drawn offscreen over a plain picture: the window's
// UI phase without the world under it. `BM_UiGuardView` draws it whole (a frame whose UI changed,
// saved as /tmp/ui_bench_guard.png), `BM_UiGuardViewBoxed` only into two boxes round the customer
// and the hint, as over a kept frame where only they changed. `best_batch_ms` is the quickest mean
// of 40 frames in a row and `cpu_ms` every thread's CPU a frame, both steadier than the mean when
// the machine is shared.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "app/window/ui_gl_renderer.h"
#include "app/window/ui_painter.h"
#include "bench/guard_view.h"
#include "platform/render/gl/png_writer.h"
#include "platform/ui/ui_system.h"

namespace vr::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

void RunUi(benchmark::State& state, const std::vector<std::array<int, 4>>& boxes, const char* png) {
    GameWorld world;
    auto* ui = world.GetSystem<UISystem>();
    if (!ui) {
        state.SkipWithError("no UI system");
        return;
    }
    ui->SetScreenSize(kWidth, kHeight);
    if (!OpenGuardView(state, world, kWidth, kHeight)) return;
    ImGuiContext* imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {float(kWidth), float(kHeight)};
    app::UiPainter painter;
    painter.LoadFonts();
    auto renderer = std::make_unique<app::UiGlRenderer>();
    if (!renderer->Init()) {
        state.SkipWithError(renderer->error().c_str());
        ImGui::DestroyContext(imgui);
        return;
    }
    painter.ReleaseFontFiles();
    auto under = [] {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.35f, 0.2f, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    };
    auto frame = [&] {
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        painter.Paint(ImGui::GetBackgroundDrawList(), ui->BuildDrawList());
        ImGui::Render();
        if (!boxes.empty()) renderer->LimitTo(boxes);
        renderer->Render(ImGui::GetDrawData(), kWidth, kHeight);
        renderer->Unlimited();
        glFinish();
    };
    under();
    frame();
    if (png) {
        std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        FlipRows(rgba, kWidth, kHeight);
        WritePng(png, kWidth, kHeight, rgba);
    }
    constexpr int kBatch = 40;
    double cpu = 0, batch = 0, best = 1e9;
    int inBatch = 0;
    for (auto _ : state) {
        state.PauseTiming();
        under();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuMs();
        frame();
        cpu += CpuMs() - c0;
        batch += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (++inBatch == kBatch) {
            best = std::min(best, batch / kBatch);
            batch = 0;
            inBatch = 0;
        }
    }
    state.counters["cpu_ms"] = cpu / double(std::max<int64_t>(1, state.iterations()));
    if (best < 1e9) state.counters["best_batch_ms"] = best;
    renderer.reset();
    ImGui::DestroyContext(imgui);
}

void BM_UiGuardView(benchmark::State& state) {
    RunUi(state, {}, "/tmp/ui_bench_guard.png");
}
BENCHMARK(BM_UiGuardView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UiGuardViewBoxed(benchmark::State& state) {
    // GL's rows from the bottom: the customer's middle with the crosshair and hint, and a strip of
    // the quest panel above his head.
    RunUi(state, {{520, 250, 360, 230}, {560, 620, 280, 90}}, nullptr);
}
BENCHMARK(BM_UiGuardViewBoxed)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vr::bench

BENCHMARK_MAIN();
