// Cars on the real gameplay street: the beat, one car at a time, the draw that never takes the
// last car, and the sound zones that only cars set off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/street/traffic_sound_on_trigger.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/street/street_scene.h"

namespace vr::game {
namespace {

using testing::EnableCounter;
using testing::StreetScene;

constexpr double kFrame = 1.0 / 60.0;

TEST(TrafficBeat, TheSceneCarsComeOnOneAtATimeOnTheBeatAndEveryCarButTheLastEntryDrives) {
    StreetScene scene;
    ASSERT_TRUE(scene.traffic);
    const auto& cars = scene.traffic->trafficCars;
    ASSERT_GE(cars.size(), 2u);
    std::vector<double> switchOns;
    std::set<GameObject*> seen;
    // A flag, not an index: 0 while some car is on the road and -1 while it is empty.
    int wasOn = -1;
    const double start = scene.world.time.time;
    // The window holds the first beat and thirty more, which gives the 31 switch-ons expected
    // below.
    while (scene.world.time.time - start < 1.0 + 30 * TrafficController::kBeat) {
        scene.world.Step();
        std::set<GameObject*> on;
        for (auto& car : cars)
            if (car && car->activeInHierarchy()) on.insert(car.Get());
        ASSERT_LE(on.size(), 1u) << "at " << scene.world.time.time;
        const int now = on.empty() ? -1 : 0;
        // Only a change from an empty road to an occupied one counts, so a car that stays on for
        // many frames is recorded once.
        if (now >= 0 && wasOn < 0) {
            switchOns.push_back(scene.world.time.time - start);
            seen.insert(*on.begin());
        }
        wasOn = now;
    }
    // A car is off the road before the next beat, so every beat shows as a fresh switch-on.
    ASSERT_EQ(switchOns.size(), 31u);
    EXPECT_NEAR(switchOns[0], TrafficController::kFirstBeat, 2 * kFrame);
    for (size_t i = 1; i < switchOns.size(); ++i)
        EXPECT_NEAR(switchOns[i] - switchOns[i - 1], TrafficController::kBeat, 1.5 * kFrame) << "beat " << i;
    // Built from the list without its last entry. Equality works both ways: the last car must
    // never appear, and the 31 draws must have reached every other car.
    std::set<GameObject*> drawable;
    for (size_t i = 0; i + 1 < cars.size(); ++i) drawable.insert(cars[i].Get());
    EXPECT_EQ(seen, drawable);
}

TEST(TrafficBeat, TheDrawNeverTakesTheLastCarAndASingleCarIsSwitchedOffAndOnEachBeat) {
    struct Case {
        int cars;
        std::set<int> drawn;
    };
    // With three cars the draw covers indices 0 and 1, and with two it covers only 0. A single car
    // is the exception: it is the last entry and is still used.
    for (const Case& c : {Case{3, {0, 1}}, Case{1, {0}}, Case{2, {0}}}) {
        SCOPED_TRACE(::testing::Message() << c.cars << " cars");
        StreetScene scene;
        ASSERT_TRUE(scene.traffic);
        // These objects have no turn-off of their own, so finding exactly one on at each beat
        // means that the controller switched the previous one off.
        auto pool = scene.MakePool("Car", c.cars);
        scene.traffic->trafficCars = pool;
        const int enablesBefore = pool[0]->GetComponent<EnableCounter>()->enables;
        std::set<int> drawn;
        const double start = scene.world.time.time;
        const int beats = 40;
        for (int beat = 0; beat < beats; ++beat) {
            // Looks 0.1 s after the beat, so the switch has already happened. The time is worked
            // out from the start each round, which keeps frame rounding from building up over 40
            // beats.
            scene.AdvanceTo(start + TrafficController::kFirstBeat + beat * TrafficController::kBeat + 0.1);
            auto on = StreetScene::ActiveIndices(pool);
            ASSERT_EQ(on.size(), 1u) << "beat " << beat;
            drawn.insert(on[0]);
        }
        EXPECT_EQ(drawn, c.drawn);
        if (c.cars == 1) {
            // Forty beats must add forty switch-ons. A car simply left on would add one and still
            // pass the checks above.
            EXPECT_EQ(pool[0]->GetComponent<EnableCounter>()->enables - enablesBefore, beats);
        }
    }
}

// A body that can be driven in and out of a sound zone by hand.
GameObject* MakeProbe(World& world, const std::string& tag, Vec3 at) {
    GameObject* go = world.CreateObject("Probe");
    // Built while off, so the tag, position, body and collider are in place before the probe
    // becomes active.
    go->SetActive(false);
    go->tag = tag;
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<Rigidbody>();
    // Kinematic and without gravity, the body stays where the test puts it and does not fall out
    // of the zone.
    body->isKinematic = true;
    body->useGravity = false;
    go->AddComponent<BoxCollider>()->size = Vec3{2, 1, 1};
    go->SetActive(true);
    return go;
}

TEST(TrafficSound, OnlyABodyTaggedTrafficEnteringTheZonePlaysAndEachEntryPlaysOverTheLast) {
    struct Case {
        const char* tag;
        int plays;
    };
    for (const Case& c : {Case{"Traffic", 2}, Case{"Untagged", 0}, Case{"Customer", 0}}) {
        SCOPED_TRACE(c.tag);
        StreetScene scene;
        ASSERT_TRUE(scene.traffic);
        scene.traffic->trafficCars.clear();  // the street's own cars stay parked
        auto* zone = scene.world.FindObjectOfType<TrafficSoundOnTrigger>();
        ASSERT_TRUE(zone && zone->trafficSoundSource);
        const Vec3 inside = zone->transform()->position();
        const Vec3 outside = inside + Vec3{12, 0, 0};
        GameObject* probe = MakeProbe(scene.world, c.tag, outside);
        // Lets the physics see the probe outside first, so that the move inside counts as an
        // entry.
        scene.world.Advance(0.2);
        // Two full passes in and out make two entries. The car-tagged probe must sound on both, so
        // an earlier play does not block a later one.
        for (int pass = 0; pass < 2; ++pass) {
            probe->transform().SetPosition(inside);
            scene.world.Advance(0.2);
            probe->transform().SetPosition(outside);
            scene.world.Advance(0.2);
        }
        const std::string source = zone->trafficSoundSource->gameObject()->name;
        int plays = 0;
        for (const PlayRecord& p : scene.sounds()->plays()) {
            // The scene makes other sounds too; play records name their source object, so only
            // those of this zone's source are counted.
            if (p.source != source) continue;
            ++plays;
            // One-shots overlap, so a second entry does not cut off the sound of the first.
            EXPECT_TRUE(p.oneShot);
            EXPECT_NE(std::find(zone->trafficSounds.begin(), zone->trafficSounds.end(), p.clip),
                      zone->trafficSounds.end())
                << p.clip;
        }
        EXPECT_EQ(plays, c.plays);
    }
}

TEST(TrafficSound, ASceneCarDrivingThroughAZoneSoundsAsItReachesIt) {
    StreetScene scene;
    ASSERT_TRUE(scene.traffic);
    auto zones = scene.world.FindObjectsOfType<TrafficSoundOnTrigger>();
    ASSERT_FALSE(zones.empty());
    // Index of the first play record not yet looked at. It lives outside the loop so that a record
    // is examined in the step it appeared, while the car's position still matches the sound.
    size_t heard = 0;
    const double start = scene.world.time.time;
    while (scene.world.time.time - start < 1.0 + 6 * TrafficController::kBeat) {
        scene.world.Step();
        const auto& plays = scene.sounds()->plays();
        for (; heard < plays.size(); ++heard) {
            const PlayRecord& p = plays[heard];
            auto zone = std::find_if(zones.begin(), zones.end(), [&](TrafficSoundOnTrigger* z) {
                return z->trafficSoundSource && z->trafficSoundSource->gameObject()->name == p.source;
            });
            if (zone == zones.end()) continue;
            // The car on the road at that moment is at the zone, on the zone's lane.
            GameObject* car = nullptr;
            for (auto& c : scene.traffic->trafficCars)
                if (c && c->activeInHierarchy()) car = c.Get();
            ASSERT_TRUE(car) << "a traffic sound with no car on the road at " << p.time;
            const Vec3 at = car->transform().position(), zoneAt = (*zone)->transform()->position();
            // The wider tolerance is along the road, the narrow one across it, so a car in a
            // different lane from the zone would fail the second check.
            EXPECT_LT(std::abs(at.x - zoneAt.x), 4.0f) << car->name;
            EXPECT_LT(std::abs(at.z - zoneAt.z), 1.0f) << car->name;
        }
    }
    // Seven beats fall inside the window, but the last car sets off at most a second before the
    // end and has not reached its zone, which leaves six sounds.
    int trafficPlays = 0;
    for (const PlayRecord& p : scene.sounds()->plays())
        for (auto* z : zones)
            if (z->trafficSoundSource && p.source == z->trafficSoundSource->gameObject()->name)
                ++trafficPlays;
    // Every car crosses one zone on its lane.
    EXPECT_EQ(trafficPlays, 6);
}

}  // namespace
}  // namespace vr::game
