// Headless frame cost of the gameplay scene with customers walking, and how many minutes of game
// time the headless world simulates per second of wall time with the verdict autoplay running.
//
//   build/bench_gameplay_frame
//
// Goals: under 50 us per frame; over 1,000 simulated minutes per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/headless/headless_world.h"
#include "game/customers/autoplay_verdicts.h"
#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/register_audio.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/network.h"
#include "platform/ui/register_ui.h"

namespace {

using namespace vr;
using namespace vr::game;

// Stand-ins for customer templates the content does not have yet, so the figures mean the same
// before and after they land.
const char* kStandInController = R"json({"name": "BenchCustomer", "defaultState": "Idle",
  "parameters": [{"name": "KnockOut", "type": "Bool"}],
  "states": [{"name": "Idle"}, {"name": "Walking (In-Place)"}, {"name": "Breathing Idle"},
             {"name": "Happy Walk"}, {"name": "Sad Walk (In-Place)"}], "transitions": []})json";

std::string StandIn(const std::string& name) {
    return R"({"name": ")" + name + R"(", "root": {"name": ")" + name + R"(", "tag": "Customer", "layer": 8,
      "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
        {"type": "Animator", "controller": "BenchCustomer"}, {"type": "Customer"}]}})";
}

void LoadGameplay(HeadlessWorld& world) {
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterAnimationComponents();
    Network::SetOverride(true);
    Log::SetPrintLevel(LogLevel::Off);
    SceneManager& scenes = *SceneManager::Of(world);
    AnimationSystem::Of(world).library().AddControllerText(kStandInController,
                                                           "animation/controllers/BenchCustomer.json");
    for (int i = 0; i < 6; ++i) {
        std::string name = "Customer_" + std::to_string(i), error;
        if (!scenes.library().Template(name, error)) scenes.library().AddTemplate(name, StandIn(name));
    }
    scenes.LoadSceneNow("Gameplay");
}

int WalkingCustomers(World& world) {
    int walking = 0;
    for (Customer* c : world.FindObjectsOfType<Customer>())
        if (!c->IsBreathingIdlePlaying()) ++walking;
    return walking;
}

// One frame while two customers walk: the first toward the guard, the second to the waiting point.
void GameplayFrame(benchmark::State& state) {
    HeadlessWorld world;
    LoadGameplay(world);
    world.Advance(1.0);  // past the load and the first spawn
    // Bring the first to the guard (which spawns the second), approve it and let the second walk up.
    while (!(CustomerManager::instance && CustomerManager::instance->secondCustomer)) world.Step();
    CustomerManager::instance->firstCustomer->ApprovedWalk();
    world.Step();
    const int walking = WalkingCustomers(world);
    int64_t frames = 0;
    for (auto _ : state) {
        world.Step();
        ++frames;
        // Keep two walking: the scene stands still once everyone has arrived.
        if (frames % 120 == 0) {
            state.PauseTiming();
            world.ClearScene();
            LoadGameplay(world);
            world.Advance(1.0);
            while (!(CustomerManager::instance && CustomerManager::instance->secondCustomer)) world.Step();
            CustomerManager::instance->firstCustomer->ApprovedWalk();
            world.Step();
            state.ResumeTiming();
        }
    }
    state.counters["customers_walking"] = walking;
    state.counters["objects"] = static_cast<double>(world.Objects().size());
}
BENCHMARK(GameplayFrame)->Unit(benchmark::kMicrosecond);

// Thirty minutes of game time with the autoplay deciding every customer, timed on the wall clock.
void SimulatedMinutesPerSecond(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessWorld world;
        LoadGameplay(world);
        auto* autoplay = world.AddSystem<AutoplayVerdicts>();
        const auto start = std::chrono::steady_clock::now();
        world.Advance(1800);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["game_min_per_wall_s"] = 30.0 / wall;
        state.counters["us_per_frame"] = wall * 1e6 / (1800.0 * 60.0);
        state.counters["customers"] = autoplay->customers();
        state.counters["max_alive"] = autoplay->maxAlive();
    }
}
BENCHMARK(SimulatedMinutesPerSecond)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
