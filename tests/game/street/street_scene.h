#pragma once
// The real gameplay scene with its street life, and small probes for what the street switches on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/street/pedestrian_controller.h"
#include "game/street/traffic_controller.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "tests/game/state/gameplay_scene.h"

namespace vr::game::testing {

// Counts how often its object is switched on.
class EnableCounter : public Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class StreetScene : public GameplayScene {
public:
    StreetScene() {
        traffic = world.FindObjectOfType<TrafficController>(true);
        pedestrians = world.FindObjectOfType<PedestrianController>(true);
        EXPECT_TRUE(traffic && pedestrians) << "the gameplay scene has no street life";
    }

    // Plain switched-off objects under a new parent, standing in for a pool.
    std::vector<Ref<GameObject>> MakePool(const std::string& name, int count) {
        GameObject* parent = world.CreateObject(name);
        std::vector<Ref<GameObject>> pool;
        for (int i = 0; i < count; ++i) {
            GameObject* go = world.CreateObject(name + "_" + std::to_string(i), &parent->transform());
            go->AddComponent<EnableCounter>();
            go->SetActive(false);
            pool.emplace_back(go);
        }
        return pool;
    }

    static std::vector<int> ActiveIndices(const std::vector<Ref<GameObject>>& objects) {
        std::vector<int> on;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i] && objects[i]->activeInHierarchy()) on.push_back(static_cast<int>(i));
        return on;
    }

    // Advances to the given game time in whole frames.
    void AdvanceTo(double gameTime) {
        while (world.time.time + 1e-9 < gameTime) world.Step();
    }

    TrafficController* traffic = nullptr;
    PedestrianController* pedestrians = nullptr;
};

}  // namespace vr::game::testing
