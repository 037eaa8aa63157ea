// The frame loop passes over hooks a component type leaves empty; every hook a type does override,
// however it reaches it, must still run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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

// Its OnDestroy puts a ticker on another object, while the frame's dead are still being cleared.
struct Heir : Component {
    GameObject* onto = nullptr;
    void OnDestroy() override { onto->AddComponent<Named>()->label = "Heir"; }
};

// A component destroyed on its own is freed at once; one made straight after may get its address
// while a dying object's components are still to be swept out. The newcomer must stay and tick.
TEST(FrameHooks, AComponentMadeWhereADestroyedOneWasKeepsTicking) {
    g_calls.clear();
    World world;
    GameObject* keeper = world.CreateObject("Keeper");
    auto* gone = keeper->AddComponent<Named>();
    gone->label = "Gone";
    keeper->AddComponent<Named>()->label = "Stays";
    GameObject* dying = world.CreateObject("Dying");
    dying->AddComponent<Heir>()->onto = keeper;
    world.Step();  // starts
    world.Destroy(gone);
    world.Destroy(dying);
    world.FlushDestroyed();
    world.Step();  // the heir starts
    g_calls.clear();
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Stays", "Heir"}));
    EXPECT_EQ(world.Find("Dying"), nullptr);
}

struct Switcher : Component {
    std::function<void()> once;
    void Update() override {
        g_calls.push_back("Switch");
        if (once) std::exchange(once, nullptr)();
    }
};

// What an earlier hook switches on or off in a frame counts from the next hook on, as when every
// component is looked at in turn.
TEST(FrameHooks, WhatAHookSwitchesOnOrOffTicksOrStopsFromTheNextHookOn) {
    struct Objects {
        GameObject* first;  // before the switcher
        Switcher* switcher;
        GameObject* later;
        Named* laterHook;
        GameObject* parked;  // switched off once started
        Named* resting;      // disabled once started
    };
    struct Case {
        const char* what;
        std::function<void(Objects&)> change;
        std::vector<std::string> frame, next;
    };
    const Case cases[] = {
        {"nothing", [](Objects&) {}, {"First", "Switch", "Later"}, {"First", "Switch", "Later"}},
        {"a later object switched off",
         [](Objects& o) { o.later->SetActive(false); },
         {"First", "Switch"},
         {"First", "Switch"}},
        {"a later object switched back on",
         [](Objects& o) { o.parked->SetActive(true); },
         {"First", "Switch", "Later", "Parked"},
         {"First", "Switch", "Later", "Parked"}},
        {"a later hook enabled again",
         [](Objects& o) { o.resting->SetEnabled(true); },
         {"First", "Switch", "Later", "Resting"},
         {"First", "Switch", "Later", "Resting"}},
        {"a later object moved under a switched-off one",
         [](Objects& o) { o.later->transform().SetParent(&o.parked->transform()); },
         {"First", "Switch"},
         {"First", "Switch"}},
        {"an earlier object switched off",
         [](Objects& o) { o.first->SetActive(false); },
         {"First", "Switch", "Later"},
         {"Switch", "Later"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        Objects o{};
        o.first = world.CreateObject("First");
        o.first->AddComponent<Named>()->label = "First";
        o.switcher = world.CreateObject("Switcher")->AddComponent<Switcher>();
        o.later = world.CreateObject("Later");
        o.laterHook = o.later->AddComponent<Named>();
        o.laterHook->label = "Later";
        o.parked = world.CreateObject("Parked");
        o.parked->AddComponent<Named>()->label = "Parked";
        o.resting = world.CreateObject("Resting")->AddComponent<Named>();
        o.resting->label = "Resting";
        world.Step();  // all started
        o.parked->SetActive(false);
        o.resting->SetEnabled(false);
        world.Step();
        o.switcher->once = [&] { c.change(o); };
        g_calls.clear();
        world.Step();
        EXPECT_EQ(g_calls, c.frame);
        g_calls.clear();
        world.Step();
        EXPECT_EQ(g_calls, c.next);
    }
}

struct Both : Component {
    void Update() override { g_calls.push_back("Both.Update"); }
    void LateUpdate() override { g_calls.push_back("Both.Late"); }
};

// Started between two frames, with nothing else changing: every hook it has runs from then on.
TEST(FrameHooks, AComponentSwitchedOnBeforeItEverStartedTicksOnceStarted) {
    g_calls.clear();
    World world;
    GameObject* sleeper = world.CreateObject("Sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Both>();
    auto* switcher = world.CreateObject("Switcher")->AddComponent<Switcher>();
    world.Step();
    switcher->once = [sleeper] { sleeper->SetActive(true); };
    world.Step();  // switched on after its turn; starts at the next frame
    g_calls.clear();
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Both.Update", "Switch", "Both.Late"}));
}

}  // namespace
}  // namespace vr
