// The frame loop passes over hooks a component type leaves empty; every hook a type does override,
// however it reaches it, must still run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vr {
namespace {

std::vector<std::string> g_calls;

struct Ticker : Component {
    void FixedUpdate() override { g_calls.push_back("Ticker.Fixed"); }
    void Update() override { g_calls.push_back("Ticker.Update"); }
};
// Overrides nothing itself: its base's hooks are still its own.
struct QuietTicker : Ticker {};
struct Late : Component {
    void LateUpdate() override { g_calls.push_back("Late.Late"); }
};
// An override out of reach from outside still runs.
class Hidden : public Component {
    void Update() override { g_calls.push_back("Hidden.Update"); }
};
struct Idle : Component {};

TEST(FrameHooks, OverriddenHooksRunHoweverTheTypeGetsThem) {
    static_assert(FrameHooksOf<Idle>() == 0);
    static_assert(FrameHooksOf<QuietTicker>() == (kFixedUpdateHook | kUpdateHook));
    static_assert(FrameHooksOf<Late>() == kLateUpdateHook);
    static_assert(FrameHooksOf<Hidden>() == kUpdateHook);

    g_calls.clear();
    World world;
    world.time.fixedDeltaTime = world.time.frameStep;  // one fixed step per frame
    GameObject* go = world.CreateObject("A");
    go->AddComponent<QuietTicker>();
    go->AddComponent<Late>();
    go->AddComponent<Hidden>();
    go->AddComponent<Idle>();
    // Built without its concrete type known to the world: every hook is called.
    go->AddComponentInstance(std::unique_ptr<Component>(new Ticker));
    world.Step();  // starts
    g_calls.clear();
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Ticker.Fixed", "Ticker.Fixed", "Ticker.Update",
                                                 "Hidden.Update", "Ticker.Update", "Late.Late"}));
}

TEST(FrameHooks, SkippingKeepsTheEnableRules) {
    g_calls.clear();
    World world;
    GameObject* go = world.CreateObject("A");
    auto* ticker = go->AddComponent<QuietTicker>();
    world.Step();
    g_calls.clear();
    ticker->SetEnabled(false);
    world.Step();
    EXPECT_TRUE(g_calls.empty());
    ticker->SetEnabled(true);
    go->SetActive(false);
    world.Step();
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    world.Step();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Ticker.Update"), 1);
}

// Hooks that add or remove components while the frame loop is running.
struct Spawner : Component {
    bool armed = false;
    void Update() override {
        g_calls.push_back("Spawner.Update");
        if (armed) world().CreateObject("Spawned")->AddComponent<Ticker>();
        armed = false;
    }
};
struct Killer : Component {
    GameObject* victim = nullptr;
    void Update() override {
        g_calls.push_back("Killer.Update");
        if (victim) world().DestroyImmediate(victim);
        victim = nullptr;
    }
};
struct Named : Component {
    std::string label;
    void Update() override { g_calls.push_back(label); }
};

TEST(FrameHooks, ComponentsAddedOrRemovedMidFrameLeaveTheRestOfTheFrameIntact) {
    g_calls.clear();
    World world;
    auto* spawner = world.CreateObject("S")->AddComponent<Spawner>();
    auto* killer = world.CreateObject("K")->AddComponent<Killer>();
    GameObject* victim = world.CreateObject("V");
    victim->AddComponent<Named>()->label = "Victim";
    victim->AddComponent<Idle>();
    world.CreateObject("L")->AddComponent<Named>()->label = "Last";
    world.Step();  // starts
    killer->victim = victim;
    spawner->armed = true;
    g_calls.clear();
    world.Step();
    // The spawned ticker has not started yet; the victim is gone before its turn.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Spawner.Update", "Killer.Update", "Last"}));
    g_calls.clear();
    world.Step();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Ticker.Update"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Last"), 1);
}

}  // namespace
}  // namespace vr
