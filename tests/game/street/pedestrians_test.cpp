// Passers-by on the real gameplay street: one attempt every 5 s, a busy pool, the whole-second
// lifetime count, and objects that switch themselves off after a delay.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "game/street/turn_of_pedestrian.h"
#include "game/street/turnoff_after_delay.h"
#include "tests/game/street/street_scene.h"

namespace vr::game {
namespace {

using testing::StreetScene;

// Switches are seen only after a step, so the time tolerances below are counted in frames.
constexpr double kFrame = 1.0 / 60.0;

TEST(Pedestrians, TheSceneSendsAtMostOneEveryFiveSecondsFromTheStartPointAndTakesEachOffAfter39s) {
    StreetScene scene;
    ASSERT_TRUE(scene.pedestrians);
    const auto& pool = scene.pedestrians->pedestirans;
    ASSERT_GE(pool.size(), 2u);
    const Vec3 startPoint = scene.world.Find("StreetLife/Pedestrians/StartPoint")->transform().position();
    // Holds an entry only while a pedestrian is out. Comparing it with the current state turns the
    // frame-by-frame polling into switch-on times and finished stays.
    std::map<GameObject*, double> onSince;
    std::vector<double> switchOns, stays;
    const double start = scene.world.time.time;
    while (scene.world.time.time - start < 120) {
        scene.world.Step();
        const double now = scene.world.time.time - start;
        for (auto& p : pool) {
            if (!p) continue;
            const bool on = p->activeInHierarchy();
            auto it = onSince.find(p.Get());
            if (on && it == onSince.end()) {
                onSince[p.Get()] = now;
                switchOns.push_back(now);
                // Read in the same step that shows the switch-on. Only x and z are compared, so
                // the height may differ from the start point.
                const Vec3 at = p->transform().position();
                EXPECT_NEAR(at.x, startPoint.x, 1e-3f);
                EXPECT_NEAR(at.z, startPoint.z, 1e-3f);
            } else if (!on && it != onSince.end()) {
                stays.push_back(now - it->second);
                onSince.erase(it);
            }
            // Out on the street they keep well behind the guard, the table and the queue.
            if (on) {
                GameObject* walker = scene.world.Find(p->Path() + "/Walker");
                ASSERT_TRUE(walker);
                EXPECT_GT(walker->transform().position().z, 1.5f) << p->name << " at " << now;
            }
        }
    }
    ASSERT_GE(switchOns.size(), 3u);
    EXPECT_LT(switchOns[0], 2 * kFrame);  // the first attempt is on the first frame, and the pool is empty
    for (size_t i = 1; i < switchOns.size(); ++i) {
        const double gap = switchOns[i] - switchOns[i - 1];
        // Only a lower bound, because an attempt may send nobody and the gap then spans several
        // intervals.
        EXPECT_GT(gap, PedestrianController::kAttemptInterval - 1.5 * kFrame);
        // Measured from the first switch-on, so errors do not add up from gap to gap. A switch-on
        // 15 s after the first gives 3 beats; the tolerance of 0.02 beats is 0.1 s, or six frames.
        const double beats = (switchOns[i] - switchOns[0]) / PedestrianController::kAttemptInterval;
        EXPECT_NEAR(beats, std::round(beats), 0.02) << "switch-on " << i << " is off the 5-s schedule";
    }
    ASSERT_FALSE(stays.empty());
    // A pedestrian still out when the 120 s end has no finished stay and is not counted here.
    for (double s : stays) EXPECT_NEAR(s, 39.0, 1.5 * kFrame);
}

TEST(Pedestrians, ABusyPoolSendsNobodyUntilOneComesBackAndTheLastIsNeverSent) {
    StreetScene scene;
    ASSERT_TRUE(scene.pedestrians);
    // These plain objects have no lifetime component, so nothing in them switches them off and the
    // pool stays busy until the test frees one.
    auto pool = scene.MakePool("Walker", 4);
    for (int i = 0; i < 3; ++i) pool[size_t(i)]->SetActive(true);
    scene.pedestrians->pedestirans = pool;
    // The baseline is taken after the setup, because switching the first three on has already
    // raised their counters.
    std::vector<int> enables0;
    for (auto& p : pool) enables0.push_back(p->GetComponent<testing::EnableCounter>()->enables);
    scene.world.Advance(60);
    // Sixty seconds cover about twelve attempts with only the last entry free. The counters
    // compared next would also catch an object that was switched off and on again, which this list
    // cannot show.
    EXPECT_EQ(StreetScene::ActiveIndices(pool), (std::vector<int>{0, 1, 2}));
    for (size_t i = 0; i < pool.size(); ++i)
        EXPECT_EQ(pool[i]->GetComponent<testing::EnableCounter>()->enables, enables0[i]) << i;

    pool[1]->SetActive(false);
    double back = -1;
    const double from = scene.world.time.time;
    // The freed pedestrian need not be taken by the very next attempt, so the loop allows 120 s,
    // or 24 intervals, and ends as soon as it is back.
    while (scene.world.time.time - from < 120 && back < 0) {
        scene.world.Step();
        if (pool[1]->activeInHierarchy()) back = scene.world.time.time - from;
    }
    EXPECT_GE(back, 0) << "the free pedestrian was never sent again";
    EXPECT_FALSE(pool[3]->activeInHierarchy());
}

// A pedestrian of its own with the given stay, switched on now.
TurnOfPedestrian* SendOut(World& world, float stay) {
    GameObject* go = world.CreateObject("Walker");
    // Kept off until the stay is set, because the count begins at the switch-on and must not start
    // with a default stay.
    go->SetActive(false);
    auto* life = go->AddComponent<TurnOfPedestrian>();
    life->TurnOffAfterDelaytime = stay;
    go->SetActive(true);
    return life;
}

TEST(PedestrianLifetime, ItIsSwitchedOffAtTheFirstWholeSecondPastItsStay) {
    struct Case {
        float stay;
        double off;  // seconds after the switch-on
    };
    // The count moves in whole seconds and has to pass the stay, not just reach it: a stay of 3
    // ends at 4, while 2.5 ends at 3 because 3 is already past it.
    for (Case c : {Case{38, 39}, Case{0, 1}, Case{2.5f, 3}, Case{3, 4}}) {
        SCOPED_TRACE(::testing::Message() << "stay " << c.stay);
        StreetScene scene;
        TurnOfPedestrian* life = SendOut(scene.world, c.stay);
        const double on = scene.world.time.time;
        // The margin of 0.05 s is three frames on either side of the expected moment.
        scene.AdvanceTo(on + c.off - 0.05);
        EXPECT_TRUE(life->gameObject()->activeSelf());
        scene.AdvanceTo(on + c.off + 0.05);
        EXPECT_FALSE(life->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(life->timeSpent, static_cast<float>(c.off));
    }
}

TEST(PedestrianLifetime, EachSwitchOnCountsAgainFromZero) {
    StreetScene scene;
    TurnOfPedestrian* life = SendOut(scene.world, 38);
    GameObject* go = life->gameObject();
    scene.world.Advance(20.5);
    go->SetActive(false);
    scene.world.Advance(5);
    EXPECT_FLOAT_EQ(life->timeSpent, 20);  // the count stopped with the object
    go->SetActive(true);
    const double again = scene.world.time.time;
    // The reset comes with the switch-on, not the switch-off: the value was still 20 while the
    // object was off.
    EXPECT_EQ(life->timeSpent, 0);
    scene.AdvanceTo(again + 38.95);
    EXPECT_TRUE(go->activeSelf());
    scene.AdvanceTo(again + 39.05);
    EXPECT_FALSE(go->activeSelf());
}

TEST(PedestrianLifetime, TheAuthoredTurnOffSwitchesItOffAfterTheStay) {
    StreetScene scene;
    // Asked at once, it is off a second before the whole-second count would take it off.
    TurnOfPedestrian* life = SendOut(scene.world, 10);
    // With a stay of 10 the running count would act at 11 s, so being off at 10.05 s can only come
    // from this request.
    life->TurnOffAfterDelay();
    const double asked = scene.world.time.time;
    scene.AdvanceTo(asked + 9.95);
    EXPECT_TRUE(life->gameObject()->activeSelf());
    scene.AdvanceTo(asked + 10.05);
    EXPECT_FALSE(life->gameObject()->activeSelf());
}

TEST(TurnoffAfterDelay, ASceneCarSwitchesItselfOffItsDelayAfterTheLatestSwitchOn) {
    StreetScene scene;
    ASSERT_TRUE(scene.traffic);
    // A copy of the list, so the car can still be reached after the controller's own list is
    // cleared.
    auto cars = scene.traffic->trafficCars;
    scene.traffic->trafficCars.clear();  // no beats: the test drives the car
    GameObject* car = cars.front().Get();
    auto* turnoff = car->GetComponent<TurnoffAfterDelay>();
    ASSERT_TRUE(turnoff);
    const double delay = turnoff->DelayTime();
    ASSERT_GT(delay, 1.0);

    car->SetActive(true);
    double on = scene.world.time.time;
    scene.AdvanceTo(on + delay - 0.05);
    EXPECT_TRUE(car->activeSelf());
    scene.AdvanceTo(on + delay + 0.05);
    EXPECT_FALSE(car->activeSelf());

    // Switched off and on half-way: the earlier switch-on no longer cuts the drive short.
    car->SetActive(true);
    scene.world.Advance(delay / 2);
    car->SetActive(false);
    car->SetActive(true);
    on = scene.world.time.time;
    // With a delay of 8 s, the first switch-on would have ended the drive 4 s after the second
    // one. The car has to stay for the full 8 s, so the pending switch-off must not survive the
    // restart.
    scene.AdvanceTo(on + delay - 0.05);
    EXPECT_TRUE(car->activeSelf());
    scene.AdvanceTo(on + delay + 0.05);
    EXPECT_FALSE(car->activeSelf());
}

}  // namespace
}  // namespace vr::game
