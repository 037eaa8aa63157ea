#pragma once
// The real gameplay scene with the guard's rig and the tools table switched on, the guard's
// hands empty, and helpers to aim the camera and to wait for a ready customer.
#include <gtest/gtest.h>

#include <functional>

#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/state/gameplay_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "tests/game/customers/customer_scene.h"

namespace vr::game::testing {

class PlayerScene : public CustomerScene {
public:
    // `beforeLoad` runs on the fresh world before the scene loads (preferences of a returning guard).
    explicit PlayerScene(uint64_t seed = 1, std::function<void()> beforeLoad = {})
        : CustomerScene(seed, {}, [beforeLoad](GameWorld&) {
              if (beforeLoad) beforeLoad();
          }) {
        Item::ItemPicked = false;  // shared by every item and kept across scenes
        world.Step();              // the cutscene is created on the first frame
        GameplayManager* gm = GameplayManager::instance.Get();
        EXPECT_TRUE(gm);
        if (gm) {
            gm->StopCutscene();
            gm->EnableEquipments();
        }
        world.Step();
        EXPECT_TRUE(world.Find("Player")) << "the rig is on";
        detection = PlayerDetection::instance.Get();
        EXPECT_TRUE(detection);
        camera = detection ? detection->cam.Get() : nullptr;
        EXPECT_TRUE(camera);
    }

    GameObject* Tool(const std::string& name) { return world.Find("Equipments/Tool_" + name); }
    Item* ItemOf(const std::string& name) {
        GameObject* t = Tool(name);
        return t ? t->GetComponent<Item>() : nullptr;
    }
    GameObject* Slot(const std::string& name) { return world.Find("Equipments/Slot_" + name); }
    // Back under the equipment parent, in its slot's pose.
    bool AtSlot(const std::string& name) {
        GameObject* tool = Tool(name);
        GameObject* slot = Slot(name);
        if (!tool || !slot) return false;
        Vec3 d = tool->transform().localPosition - slot->transform().localPosition;
        return glm::length(d) < 1e-4f;
    }

    // Turns the camera so that its view axis passes through `point`, then runs one frame.
    void AimAt(Vec3 point) {
        camera->transform()->LookAt(point);
        world.Step();
    }
    void AimAtTool(const std::string& name) {
        GameObject* t = Tool(name);
        ASSERT_TRUE(t);
        AimAt(t->GetComponent<Collider>()->bounds().center);
    }
    void AimAtSky() { AimAt(camera->transform()->position() + Vec3{0, 10, 0}); }

    // Aims at a tool and picks it; the item is in the hand once its tween is over.
    void Pick(const std::string& name) {
        AimAtTool(name);
        ASSERT_EQ(detection->ItemPiked.Get(), Tool(name));
        detection->PikBox();
        world.Advance(0.5);
    }
    // Waits for the first customer to stand ready and aims the customer ray at them.
    void AimAtReadyCustomer() {
        ASSERT_TRUE(AdvanceUntil([&] { return FirstReady(); }, 20));
        AimAt(manager->firstCustomer->transform()->position() + Vec3{0, 1.2f, 0});
    }

    bool Shown(const Ref<GameObject>& button) const { return button && button->activeSelf(); }
    Color Crosshair() const { return detection->Crosshair_Img->color; }

    PlayerDetection* detection = nullptr;
    Camera* camera = nullptr;
};

}  // namespace vr::game::testing
