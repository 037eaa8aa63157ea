// The player rig and the controls as authored in the gameplay scene.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/world/game_world.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_system.h"
#include "platform/input/key_binding.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"

namespace vr {
namespace {

// Loads the gameplay scene into a fresh world for each test. The world owns the player and the
// input state, so the two pointers are only borrowed. A fatal failure in SetUp keeps the test body
// from running, which is why the bodies use them without a null check.
class GameplayRig : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded before the load, so that random draws made while loading are repeatable too.
        world.random.Seed(5);
        LoadResult loaded = SceneManager::Of(world)->LoadSceneNow("Gameplay");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        // Switched off while the opening cutscene flies in, so looked up among inactive objects too.
        auto* controller = world.FindObjectOfType<FirstPersonController>(true);
        ASSERT_NE(controller, nullptr);
        player = controller->gameObject();
        ASSERT_EQ(player->name, "Player");
        input = InputSystem::StateOf(world);
        ASSERT_NE(input, nullptr);
    }
    // The limit is in game seconds, not wall time. The flag is tested before each step, so an
    // active player costs no steps, and it is read again at the end, so coming on in the very last
    // step still counts.
    bool AdvanceUntilActive(double limit) {
        for (double t = 0; t < limit && !player->activeSelf(); t += world.time.frameStep) world.Step();
        return player->activeSelf();
    }
    GameWorld world;
    GameObject* player = nullptr;
    InputState* input = nullptr;
};

TEST_F(GameplayRig, StandsBehindTheTableFacingTheClubWithTheCustomerAndTheDoorInView) {
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->layer, 11);
    EXPECT_FALSE(player->activeSelf()) << "off during the cutscene";
    Vec3 p = player->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, -2.65f, 1e-4f);
    Vec3 forward = player->transform().rotation() * kForward;
    EXPECT_NEAR(forward.z, -1, 1e-4f);

    Transform* eye = player->transform().Find("Main Camera");
    ASSERT_NE(eye, nullptr);
    auto* camera = eye->gameObject()->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->depth, 0);
    EXPECT_NEAR(eye->position().y, 1.6f, 1e-4f);
    EXPECT_NE(eye->Find("Hands"), nullptr);

    // What the guard watches, inside the picture at 16:9: his table, the ready customer, the door.
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView / 2));
    struct Sight {
        const char* what;
        Vec3 at;
    } sights[] = {{"table top", {0, 0.95f, -3.45f}},
                  {"customer's feet", {0, 0.1f, -4.5f}},
                  {"customer's head", {0, 1.7f, -4.5f}},
                  {"club door", {-3, 1.3f, -8}}};
    for (const Sight& s : sights) {
        // Brings the point into the eye's own axes, where z is the distance ahead. For a level eye
        // straight above the rig, the door would be 3 to the side and 5.35 ahead, a ratio of 0.56
        // to hold against the picture's edge.
        Vec3 v = glm::inverse(eye->rotation()) * (s.at - eye->position());
        // Has to come before the ratios: their absolute values would let a point behind the eye
        // pass as visible.
        ASSERT_GT(v.z, 0.1f) << s.what << " is behind the camera";
        EXPECT_LT(std::abs(v.y / v.z), tanHalf) << s.what;
        // Evaluated from left to right in float; 16 / 9 in brackets would be integer division and
        // give 1.
        EXPECT_LT(std::abs(v.x / v.z), tanHalf * 16 / 9) << s.what;
    }
}

TEST_F(GameplayRig, WalkingIntoTheClubFrontStopsAtTheWall) {
    ASSERT_TRUE(AdvanceUntilActive(15.0)) << "the rig never came on after the cutscene";
    // Beside the table, with open pavement up to the wall.
    player->transform().SetPosition({6, 0, -5});
    input->SetKey(SDL_SCANCODE_W, true);
    world.Advance(3.0);
    input->SetKey(SDL_SCANCODE_W, false);
    float z = player->transform().position().z;
    EXPECT_LT(z, -5.0f - 1.0f);  // it did walk on
    // With the check above, z must end between -7.71 and -6: a rig that never moved fails the
    // first, one that went through the wall at -8 fails this one.
    EXPECT_GT(z, -8.0f + 0.29f);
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
        // Goes through the full object list because the lookup by path skips inactive objects.
        for (auto& o : world.Objects())
            if (o->Path() == w.path) go = o.get();
        ASSERT_NE(go, nullptr);
        EXPECT_FALSE(go->activeSelf());
        auto* binding = go->GetComponent<KeyBinding>();
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->KeyLabel(), w.key);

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
        // A second step with the key up makes sure that the release adds no click of its own.
        world.Step();
        EXPECT_EQ(clicks, 1);
        // The listener keeps a reference to this round's clicks, so the button must be off before
        // that variable goes away and later rounds step the world.
        go->SetActive(false);
    }
}

}  // namespace
}  // namespace vr
