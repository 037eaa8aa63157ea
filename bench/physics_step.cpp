// Cost of one physics step on a busy street, and of a ray cast from the guard's eye.
//
//   build/bench_physics_step --benchmark_min_time=0.2
//
// Step/0: bodies may fall asleep once they settle (the usual case); Step/1: every body is woken each
// step (the worst case, right after a bat swing). us_per_step is the wall time of one fixed step;
// trigger_events_per_s shows that the walkers really do cross the triggers.
// Ray/0 is Raycast (closest hit), Ray/1 RaycastAll; both against ~100 colliders with a layer mask.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "app/world/game_world.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

namespace {

using namespace vr;
using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Counts the enter and exit calls its trigger receives.
class TriggerCounter : public Component {
public:
    explicit TriggerCounter(int* events) : events_(events) {}
    void OnTriggerEnter(Collider*) override { ++*events_; }
    void OnTriggerExit(Collider*) override { ++*events_; }

private:
    int* events_;
};

GameObject* Make(World& world, const char* name, Vec3 position) {
    GameObject* go = world.CreateObject(name);
    go->transform().SetPosition(position);
    return go;
}

BoxCollider* AddBox(GameObject* go, Vec3 size, bool trigger = false) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

// A 60 m floor; 20 trigger zones along the queue; 10 kinematic walkers going up and down the
// street through them as tweens move customers; 50 loose boxes and balls in the walkers' way.
std::vector<Rigidbody*> BuildStreet(World& world, int* triggerEvents) {
    AddBox(Make(world, "Floor", {0, -0.5f, 0}), {60, 1, 60});
    for (int i = 0; i < 20; ++i) {
        GameObject* zone = Make(world, "Zone", {-19.0f + 2.0f * static_cast<float>(i), 1.5f, 0});
        AddBox(zone, {1.5f, 3, 3}, true);
        zone->AddComponent<TriggerCounter>(triggerEvents);
    }
    for (int i = 0; i < 10; ++i) {
        const float z = -1.0f + 0.2f * static_cast<float>(i);
        GameObject* walker = Make(world, "Walker", {-22, 1, z});
        auto* capsule = walker->AddComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        auto* rb = walker->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        tween::Move(&walker->transform(), Vec3(22, 1, z), 6.0f + 0.7f * static_cast<float>(i))
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo);
    }
    std::vector<Rigidbody*> loose;
    for (int i = 0; i < 50; ++i) {
        const Vec3 at(-20.0f + 0.8f * static_cast<float>(i), 0.5f + 0.3f * static_cast<float>(i % 3),
                      (i % 2 ? 0.6f : -0.6f));
        GameObject* thing = Make(world, "Thing", at);
        if (i % 2) {
            AddBox(thing, {0.4f, 0.4f, 0.4f});
        } else {
            thing->AddComponent<SphereCollider>()->radius = 0.2f;
        }
        auto* rb = thing->AddComponent<Rigidbody>();
        rb->mass = 2.0f;
        loose.push_back(rb);
    }
    return loose;
}

void Step(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Error);
    GameWorld world;
    // One logic frame per fixed step, so each frame below is exactly one physics step.
    world.time.frameStep = world.time.fixedDeltaTime;
    int triggerEvents = 0;
    std::vector<Rigidbody*> loose = BuildStreet(world, &triggerEvents);
    const bool keepAwake = state.range(0) != 0;
    world.Advance(3.0);  // everything has landed, the walkers are under way

    triggerEvents = 0;
    const int64_t framesBefore = world.time.frameCount;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (keepAwake)
            for (Rigidbody* rb : loose) rb->WakeUp();
        world.Step();
    }
    const double elapsedUs = MicrosecondsSince(start);
    const double steps = static_cast<double>(world.time.frameCount - framesBefore);

    int awake = 0;
    for (Rigidbody* rb : loose) awake += rb->IsSleeping() ? 0 : 1;
    if (triggerEvents == 0 && steps > 500) state.SkipWithError("no walker crossed a trigger");
    state.counters["us_per_step"] = elapsedUs / steps;
    state.counters["awake_at_end"] = awake;
    state.counters["trigger_events_per_s"] =
        static_cast<double>(triggerEvents) / (steps * world.time.fixedDeltaTime);
}
BENCHMARK(Step)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A bar-front of props on the default layer, customers on layer 8, tools on layer 9 and a few
// triggers; the guard looks for customers and tools only.
constexpr int kCustomerLayer = 8, kToolLayer = 9;

void BuildBarFront(World& world) {
    for (int i = 0; i < 100; ++i) {
        const float col = static_cast<float>(i % 10), row = static_cast<float>(i / 10);
        GameObject* go = Make(
            world, "Prop", {-9.0f + 2.0f * col, 0.5f + 0.3f * static_cast<float>(i % 4), 4.0f + 2.5f * row});
        switch (i % 5) {
            case 0:
            case 1:
                AddBox(go, {1.2f, 1, 1.2f});
                break;
            case 2:
                go->layer = kCustomerLayer;
                go->AddComponent<CapsuleCollider>()->radius = 0.35f;
                go->AddComponent<Rigidbody>()->isKinematic = true;
                break;
            case 3:
                go->layer = kToolLayer;
                go->AddComponent<SphereCollider>()->radius = 0.3f;
                break;
            default:
                AddBox(go, {1.5f, 2, 1.5f}, true);
                break;
        }
    }
}

void Ray(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Error);
    GameWorld world;
    BuildBarFront(world);
    world.Advance(0.1);
    PhysicsSystem* physics = world.GetSystem<PhysicsSystem>();

    // A 16 x 9 fan of rays over a 70 x 40 degree view, like taps across the screen.
    const Vec3 eye(0, 1.7f, 0);
    std::vector<Vec3> directions;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            const float yaw = glm::radians(-35.0f + 70.0f * static_cast<float>(x) / 15.0f);
            const float pitch = glm::radians(-20.0f + 40.0f * static_cast<float>(y) / 8.0f);
            directions.push_back(
                Vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)));
        }
    const uint32_t mask = LayerMask::Bit(kCustomerLayer) | LayerMask::Bit(kToolLayer);
    const bool all = state.range(0) != 0;

    size_t next = 0;
    int64_t rays = 0, hits = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        const Vec3& dir = directions[next];
        next = (next + 1) % directions.size();
        if (all) {
            hits += static_cast<int64_t>(physics->RaycastAll(eye, dir, 50.0f, mask).size());
        } else {
            RaycastHit hit;
            hits += physics->Raycast(eye, dir, hit, 50.0f, mask) ? 1 : 0;
        }
        ++rays;
    }
    const double elapsedUs = MicrosecondsSince(start);
    if (hits == 0 && rays > 1000) state.SkipWithError("no ray hit anything");
    state.counters["us_per_ray"] = elapsedUs / static_cast<double>(rays);
    state.counters["hits_per_ray"] = static_cast<double>(hits) / static_cast<double>(rays);
    state.counters["colliders"] = 100;
}
BENCHMARK(Ray)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
