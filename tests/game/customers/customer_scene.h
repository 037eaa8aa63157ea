/*
 * Builds a repeatable gameplay scene for the customer tests and offers the waits and checks they
 * share. The constructor registers the component types, resets state that outlives a world, seeds
 * the random source and fills gaps in the template library, and only then loads the scene. After
 * the load it picks up the customer manager and swaps in an ad backend that records. Tests then
 * step the world, usually through a condition to wait for, and read the results from the public
 * members. The network override is global and is lifted by the destructor, so two of these scenes
 * should not overlap.
 */
#pragma once
// The real gameplay scene on a headless world, reseeded, with a recording ad backend, and stand-in
// customer templates for any listed template the content does not have yet.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "app/world/game_world.h"
#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/customers/goto_position.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/register_audio.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ad_service.h"
#include "platform/services/network.h"
#include "platform/ui/register_ui.h"

namespace vr::game::testing {

// Body controller of the stand-in customers: the states the walks play, without clips.
inline const char* kStandInController = R"json({
  "name": "StandInCustomer",
  "parameters": [{"name": "KnockOut", "type": "Bool"}, {"name": "Hit", "type": "Bool"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle"}, {"name": "Walking (In-Place)"}, {"name": "Breathing Idle"},
             {"name": "Happy Walk"}, {"name": "Sad Walk (In-Place)"}, {"name": "Wave_Hand1"}],
  "transitions": []
})json";

inline std::string StandInTemplate(const std::string& name) {
    return R"({"name": ")" + name + R"(", "root": {"name": ")" + name + R"(", "tag": "Customer", "layer": 8,
      "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
        {"type": "Animator", "controller": "StandInCustomer", "applyRootMotion": true},
        {"type": "Customer", "isMale": true}
      ]}})";
}

inline const char* kCustomerTemplates[] = {"Customer_0", "Customer_1", "Customer_2",
                                           "Customer_3", "Customer_4", "Customer_5"};

class CustomerScene {
public:
    explicit CustomerScene(uint64_t seed = 1, const WorldOptions& options = {},
                           std::function<void(GameWorld&)> beforeLoad = {})
        : world(options) {
        RegisterUiComponents();
        RegisterAudioComponents();
        RegisterAnimationComponents();
        Log::Clear();
        Network::SetOverride(true);
        GotoPosition::is2ndTime = false;  // kept across scene loads by design, so reset per test
        // Seeded before the load, so random draws made while loading repeat too.
        world.random.Seed(seed);
        SceneManager& scenes = *SceneManager::Of(world);
        AnimationSystem::Of(world).library().AddControllerText(kStandInController,
                                                               "animation/controllers/StandInCustomer.json");
        for (const char* name : kCustomerTemplates) {
            std::string error;
            if (!scenes.library().Template(name, error))
                scenes.library().AddTemplate(name, StandInTemplate(name));
        }
        if (beforeLoad) beforeLoad(world);
        LoadResult loaded = scenes.LoadSceneNow("Gameplay");
        EXPECT_TRUE(loaded.ok()) << loaded.message();
        manager = CustomerManager::instance.Get();
        if (AdService::instance) {
            auto backend = std::make_unique<RecordingAdBackend>();
            // The plain pointer is taken before ownership moves to the service. It is only
            // borrowed, and stays null when there is no ad service.
            ads = backend.get();
            AdService::instance->SetBackend(std::move(backend));
        }
    }
    ~CustomerScene() { Network::SetOverride(std::nullopt); }

    // Advances frame by frame until `done` holds; false if it did not within `limit` seconds.
    bool AdvanceUntil(const std::function<bool()>& done, double limit) {
        // The condition is checked before each step, so one that already holds costs no frame.
        // With a limit of 1 s and steps of 0.25 s there are four steps and five checks, the last
        // one after the loop.
        for (double t = 0; t < limit; t += world.time.frameStep) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }
    // The customer at the guard, standing ready (arrived and in "Breathing Idle").
    bool FirstReady() {
        // Without a manager or a first customer the answer is false, and the short circuit keeps
        // the later calls from using a null pointer.
        Customer* c = manager ? manager->firstCustomer.Get() : nullptr;
        return c && c->IsBreathingIdlePlaying() && !c->isStampedByPlayer &&
               Distance(c, manager->playerPosition.Get()) < 0.05f;
    }
    // Full 3D distance, so a height difference between customer and point counts too.
    static float Distance(Customer* c, GameObject* point) {
        Vec3 d = c->transform()->position() - point->transform().position();
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    int Interstitials() const {
        return AdService::instance ? AdService::instance->Count(AdKind::Interstitial) : 0;
    }

    GameWorld world;
    CustomerManager* manager = nullptr;
    RecordingAdBackend* ads = nullptr;
};

}  // namespace vr::game::testing
