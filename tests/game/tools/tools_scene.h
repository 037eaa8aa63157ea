#pragma once
// The real gameplay scene with the guard ready to use tools: the hands' driver and animator, a
// quest chain that waits for one chosen report, and the recorded sounds.
#include <gtest/gtest.h>

#include <string>

#include "game/player/fps_hands_animator_controller.h"
#include "game/quests/ac_quest_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "tests/game/player/player_scene.h"

namespace vr::game::testing {

class ToolsScene : public PlayerScene {
public:
    explicit ToolsScene(uint64_t seed = 1) : PlayerScene(seed) {
        hands = detection ? detection->FPSHandsAnimatorController.Get() : nullptr;
        EXPECT_TRUE(hands) << "the detector knows the hands";
        animator = hands ? hands->animator.Get() : nullptr;
        EXPECT_TRUE(animator) << "the hands have their controller";
    }

    // The chain becomes: `objective` with `feature`, then a pick nobody makes. The first quest
    // being done shows as the second one waiting.
    void WaitForReport(QuestObjectiveType objective, Features feature) {
        AC_QuestManager* quests = AC_QuestManager::instance.Get();
        ASSERT_TRUE(quests);
        AC_QuestData first;
        first.objectiveType = objective;
        first.requiredItem = feature;
        AC_QuestData never;
        never.objectiveType = QuestObjectiveType::PickItem;
        never.requiredItem = Features::none;
        QuestPackage package;
        package.quests = {first, never};
        quests->questPackages = {package};
        ASSERT_EQ(quests->CurrentPackageIndex(), 0);
        ASSERT_EQ(quests->CurrentQuestIndex(), 0);
    }
    bool ReportArrived() const {
        AC_QuestManager* quests = AC_QuestManager::instance.Get();
        return quests && quests->CurrentQuestIndex() == 1;
    }

    HeadlessAudioBackend& sounds() { return *AudioSystem::Of(world).recorder(); }
    int Plays(const std::string& clip) { return sounds().Count(clip); }

    Customer* First() const { return manager ? manager->firstCustomer.Get() : nullptr; }
    std::string CustomerState() const {
        Customer* c = First();
        return c && c->animator() ? c->animator()->GetCurrentStateName(0) : "<none>";
    }
    std::string HandsState() { return animator->GetCurrentStateName(0); }

    // Picks `tool`, waits for the customer to stand ready and aims at them: the use button shows.
    void PickAndFace(const std::string& tool) {
        Pick(tool);
        AimAtReadyCustomer();
        ASSERT_TRUE(Shown(detection->ItemUseBtn)) << tool;
        ASSERT_EQ(detection->customerInFront.Get(), First());
    }

    FPSHandsAnimatorController* hands = nullptr;
    Animator* animator = nullptr;
};

}  // namespace vr::game::testing
