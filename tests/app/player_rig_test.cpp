// The player rig and the controls as authored in the gameplay scene.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include "app/headless/headless_world.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_system.h"
#include "platform/input/key_binding.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"

namespace vr {
namespace {

class GameplayRig : public ::testing::Test {
protected:
    void SetUp() override {
        world.random.Seed(5);
        LoadResult loaded = SceneManager::Of(world)->LoadSceneNow("Gameplay");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        player = world.Find("Player");
        ASSERT_NE(player, nullptr);
        input = InputSystem::StateOf(world);
        ASSERT_NE(input, nullptr);
    }
    HeadlessWorld world;
    GameObject* player = nullptr;
    InputState* input = nullptr;
};

TEST_F(GameplayRig, StandsAtTheDoorFacingTheStreetWithItsCamera) {
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->layer, 11);
    Vec3 p = player->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, 4.6f, 1e-4f);
    Vec3 forward = player->transform().rotation() * kForward;
    EXPECT_NEAR(forward.z, -1, 1e-4f);

    GameObject* camera = world.Find("Player/Main Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<Camera>(), nullptr);
    EXPECT_EQ(camera->GetComponent<Camera>()->depth, 0);
    EXPECT_NEAR(camera->transform().position().y, 1.6f, 1e-4f);
    EXPECT_NE(world.Find("Player/Main Camera/Hands"), nullptr);
}

TEST_F(GameplayRig, BackingIntoTheClubStopsAtTheWall) {
    world.Advance(0.5);
    input->SetKey(SDL_SCANCODE_S, true);
    world.Advance(3.0);
    float z = player->transform().position().z;
    EXPECT_GT(z, 4.6f + 1.0f);  // it did walk back
    EXPECT_LT(z, 8.0f - 0.29f);
}

TEST_F(GameplayRig, ContextButtonsStartHiddenAndAnswerTheirKeys) {
    struct Want {
        const char* path;
        const char* key;
        SDL_Scancode code;
    } wants[] = {{"Controls/PickButton", "E", SDL_SCANCODE_E},
                 {"Controls/ThrowButton", "Q", SDL_SCANCODE_Q},
                 {"Controls/UseButton", "F", SDL_SCANCODE_F},
                 {"Controls/PunchButton", "R", SDL_SCANCODE_R}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.path);
        EXPECT_EQ(world.Find(w.path), nullptr);  // inactive objects are not found
        GameObject* go = nullptr;
        for (auto& o : world.Objects())
            if (o->Path() == w.path) go = o.get();
        ASSERT_NE(go, nullptr);
        EXPECT_FALSE(go->activeSelf());
        auto* binding = go->GetComponent<KeyBinding>();
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->key, w.key);

        int clicks = 0;
        go->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        input->SetKey(w.code, true);
        world.Step();
        input->SetKey(w.code, false);
        EXPECT_EQ(clicks, 0);
        go->SetActive(true);
        input->SetKey(w.code, true);
        world.Step();
        input->SetKey(w.code, false);
        world.Step();
        EXPECT_EQ(clicks, 1);
        go->SetActive(false);
    }
}

}  // namespace
}  // namespace vr
