// Headless frame cost of the gameplay scene with customers walking, and how many minutes of game
// time the headless world simulates per second of wall time with the verdict autoplay running.
//
//   build/bench_gameplay_frame
//
//   build/bench_gameplay_frame --benchmark_filter=CustomersAlive   (cost of each customer alive)
//
// Goals: under 50 us per frame; under 20 us with a rocket flight and a scan running; over 1,000
// simulated minutes per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "game/customers/autoplay_verdicts.h"
#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/player/player_detection.h"
#include "game/state/gameplay_manager.h"
#include "game/tools/body_scanner.h"
#include "game/tools/rocket_bag.h"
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

void LoadGameplay(GameWorld& world) {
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

// Out of line so a profiler can collect just the timed frames.
[[gnu::noinline]] void TimedStep(World& world) {
    world.Step();
}

// Brings the first customer to the guard (which spawns the second), approves it and lets the second
// walk up. False when the scene never gets there (its content is missing or broken).
bool TwoWalking(GameWorld& world) {
    world.Advance(1.0);  // past the load and the first spawn
    for (int i = 0; i < 60 * 120; ++i) {
        CustomerManager* m = CustomerManager::instance.Get();
        if (m && m->secondCustomer && m->firstCustomer) {
            m->firstCustomer->ApprovedWalk();
            world.Step();
            return true;
        }
        world.Step();
    }
    return false;
}

// One frame while two customers walk: the first toward the guard, the second to the waiting point.
void GameplayFrame(benchmark::State& state) {
    GameWorld world;
    LoadGameplay(world);
    if (!TwoWalking(world)) {
        state.SkipWithError("no second customer came within two minutes of game time");
        return;
    }
    const int walking = WalkingCustomers(world);
    int64_t frames = 0;
    for (auto _ : state) {
        TimedStep(world);
        ++frames;
        // Keep two walking: the scene stands still once everyone has arrived.
        if (frames % 120 == 0) {
            state.PauseTiming();
            world.ClearScene();
            LoadGameplay(world);
            if (!TwoWalking(world)) {
                state.SkipWithError("no second customer came after a reload");
                return;
            }
            state.ResumeTiming();
        }
    }
    state.counters["customers_walking"] = walking;
    state.counters["objects"] = static_cast<double>(world.Objects().size());
}
BENCHMARK(GameplayFrame)->Unit(benchmark::kMicrosecond);

// The guard's rig and table on, the first customer standing ready, then a scan and a rocket flight
// started: the first customer flies while the scanner rides the second one's sweep carrier.
bool StartScanAndFlight(GameWorld& world, bool tools) {
    world.Step();  // the cutscene is created on the first frame
    GameplayManager* gm = GameplayManager::instance.Get();
    if (!gm) return false;
    gm->StopCutscene();
    gm->EnableEquipments();
    world.Step();
    for (int i = 0; i < 60 * 30; ++i) {
        CustomerManager* m = CustomerManager::instance.Get();
        if (m && m->firstCustomer && m->secondCustomer && m->firstCustomer->IsBreathingIdlePlaying()) break;
        world.Step();
    }
    PlayerDetection* detection = PlayerDetection::instance.Get();
    CustomerManager* manager = CustomerManager::instance.Get();
    GameObject* scanner = world.Find("Equipments/Tool_Scanner");
    GameObject* bag = world.Find("Equipments/Tool_JetBag");
    if (!detection || !manager || !manager->firstCustomer || !scanner || !bag) return false;
    auto* scan = scanner->GetComponent<BodyScanner>();
    auto* rocket = bag->GetComponent<RocketBag>();
    if (!scan || !rocket || !manager->secondCustomer) return false;
    if (!tools) return true;
    // The first customer flies; the second, on the way to the waiting point, is scanned.
    detection->customerInFront = manager->firstCustomer;
    rocket->UseItem();
    detection->customerInFront = manager->secondCustomer;
    if (scan->soundRepeater) scan->soundRepeater->TurnSoundOn();
    scan->UseItem();
    return true;
}

// One frame of the guard's view: the first 7 s of a rocket flight with a scan running beside it
// (arg 1), or the same scene with the guard aiming and nothing in use (arg 0).
void GameplayFrameRocketAndScan(benchmark::State& state) {
    const bool tools = state.range(0) != 0;
    GameWorld world;
    LoadGameplay(world);
    if (!StartScanAndFlight(world, tools)) {
        state.SkipWithError("the gameplay scene has no scanner, rocket bag or customer");
        return;
    }
    constexpr int kFlightFrames = 7 * 60;  // landing is at 7.5 s
    int64_t frames = 0;
    for (auto _ : state) {
        TimedStep(world);
        if (++frames % kFlightFrames == 0) {
            state.PauseTiming();
            world.ClearScene();
            LoadGameplay(world);
            StartScanAndFlight(world, tools);
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(world.Objects().size());
}
BENCHMARK(GameplayFrameRocketAndScan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame with N customers alive (1, 4, 16, 32), all walking up and down the street. The queue's
// own first customer counts as one; the rest are made from the same templates and sent between two
// points 8 m apart, turning back each time they arrive. us_per_customer is the frame's cost over the
// empty street's divided by N, from the same run.
bool WalkAgain(Customer* c, int i) {
    if (!c) return false;
    const float lane = 1.5f + 0.6f * static_cast<float>(i % 8);
    const float side = (i / 8) % 2 == 0 ? -4.0f : 4.0f;
    Vec3 at = c->transform()->position();
    Vec3 to{at.x > 0 ? -side : side, at.y, lane};
    c->MoveTowardsPointFrontOfPlayer(to, 4.0f + 0.25f * static_cast<float>(i % 5));
    return true;
}

struct Crowd {
    std::vector<Ref<Customer>> walkers;
    int made = 0;
};

Crowd FillStreet(GameWorld& world, int alive) {
    LoadGameplay(world);
    world.Advance(1.0);  // the queue's first customer is on its way
    Crowd crowd;
    CustomerManager* manager = CustomerManager::instance.Get();
    if (!manager) return crowd;
    crowd.made = static_cast<int>(world.FindObjectsOfType<Customer>().size());
    SceneManager& scenes = *SceneManager::Of(world);
    const auto& templates = manager->customerPrefabs;
    for (int i = crowd.made; i < alive && !templates.empty(); ++i) {
        Vec3 at{-4.0f + 0.2f * static_cast<float>(i), 0, 1.5f + 0.1f * static_cast<float>(i)};
        GameObject* made =
            scenes.Instantiate(templates[static_cast<size_t>(i) % templates.size()], at, Quat{1, 0, 0, 0});
        Customer* c = made ? made->GetComponent<Customer>() : nullptr;
        if (!c) break;
        crowd.walkers.emplace_back(c);
        WalkAgain(c, i);
        ++crowd.made;
    }
    world.Step();
    return crowd;
}

double FrameMicros(GameWorld& world, Crowd& crowd, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        TimedStep(world);
        // Each walk lasts at least 4 s: every 4 s, turn everyone back.
        if ((f + 1) % 240 == 0)
            for (size_t i = 0; i < crowd.walkers.size(); ++i)
                WalkAgain(crowd.walkers[i].Get(), static_cast<int>(i));
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           frames;
}

// Frame cost with this many customers alive, in a world of its own.
double CrowdFrameMicros(int alive, int* made) {
    constexpr int kFrames = 1200;
    GameWorld world;
    Crowd crowd = FillStreet(world, alive);
    *made = crowd.made;
    return FrameMicros(world, crowd, kFrames);
}

void CustomersAlive(benchmark::State& state) {
    const int alive = static_cast<int>(state.range(0));
    double with = 0, base = 0;
    int made = 0, one = 0;
    for (auto _ : state) {
        // The street with only the queue's first customer, then with the crowd.
        base = CrowdFrameMicros(1, &one);
        with = CrowdFrameMicros(alive, &made);
    }
    if (made < alive || one != 1) {
        state.SkipWithError("the street did not hold the customers asked for");
        return;
    }
    state.counters["customers"] = made;
    state.counters["us_per_frame"] = with;
    state.counters["us_per_frame_one"] = base;
    state.counters["us_per_customer"] = made > 1 ? (with - base) / (made - 1) : 0;
}
BENCHMARK(CustomersAlive)->Arg(1)->Arg(4)->Arg(16)->Arg(32)->Iterations(3)->Unit(benchmark::kMillisecond);

// Thirty minutes of game time with the autoplay deciding every customer, timed on the wall clock.
void SimulatedMinutesPerSecond(benchmark::State& state) {
    for (auto _ : state) {
        GameWorld world;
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
