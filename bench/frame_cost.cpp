// Per-frame cost of a headless world full of timed work, and the heap traffic of a steady frame.
//
//   build/bench_frame_cost                 all figures
//   build/bench_frame_cost --benchmark_filter=Frame/1000
//
// allocs_per_frame counts every operator new during the measured frames (goal: 0);
// game_min_per_wall_s is how many minutes of game time the world simulates per second of wall time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/world/game_world.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"

// Every allocation of the process goes through these, so a frame's heap use can be counted.
namespace {
std::atomic<uint64_t> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using namespace vr;

// One busy object: a looping tween, a routine that wakes every few frames and a repeating call.
class Busy : public Component {
public:
    int pulses = 0;
    int ticks = 0;

    void Start() override {
        // Spread the wake-ups so that some work falls due every frame, as in a real scene.
        float phase = world().random.Range(0.0f, 0.5f);
        tween::Move(transform(), transform()->position() + Vec3(0, 1, 0), 1.0f + phase)
            .SetLoops(-1, LoopType::Yoyo);
        StartRoutine(Pulse(0.25f + phase));
        InvokeRepeating("Tick", phase, 0.5f, [this] { ++ticks; });
    }

private:
    Routine Pulse(float period) {
        for (;;) {
            co_await WaitForSeconds(period);
            ++pulses;
        }
    }
};

void BuildScene(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* go = world.CreateObject("Busy");
        go->transform().SetPosition(Vec3(static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)));
        go->AddComponent<Busy>();
    }
}

void Frame(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Error);
    GameWorld world;
    const uint64_t atSetup = g_allocations.load();
    BuildScene(world, static_cast<int>(state.range(0)));
    state.counters["allocs_to_build"] = static_cast<double>(g_allocations.load() - atSetup);
    // Two seconds of warm-up: every routine and call has fired and every container has grown.
    world.Advance(2.0);

    const uint64_t allocationsBefore = g_allocations.load();
    const int64_t framesBefore = world.time.frameCount;
    for (auto _ : state) world.Step();
    const double frames = static_cast<double>(world.time.frameCount - framesBefore);
    if (state.range(0) > 0 && TweenSystem::Of(world).ActiveCount() != state.range(0))
        state.SkipWithError("the tweens did not all stay alive");

    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - allocationsBefore) / frames);
    state.counters["game_min_per_wall_s"] =
        benchmark::Counter(frames * world.time.frameStep / 60.0, benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(Frame)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
