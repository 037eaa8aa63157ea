/*
 * Wires the skip button to the gameplay controller and builds the shared routine host on demand.
 * OnEnable does not claim `instance`, so a runner placed in a scene is not thereby the shared one.
 * The runner made by Instance() has no skipBtn, so its OnEnable does nothing.
 */
#include "game/state/routine_runner.h"

#include "game/state/gameplay_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vr::game {

void RoutineRunner::OnEnable() {
    if (!skipBtn || !GameplayManager::instance) return;
    Ref<GameplayManager> gameplay = GameplayManager::instance;
    // The Ref is tested again at click time because the button may outlive the controller.
    skipBtn->onClick.AddListener([gameplay] {
        if (gameplay) gameplay->StopCutsceneWithRewardedAd();
    });
}

RoutineRunner* RoutineRunner::Instance() {
    if (instance) return instance.Get();
    World* world = World::Current();
    if (!world) return nullptr;
    GameObject* host = world->CreateObject("RoutineRunner");
    host->dontDestroyOnLoad = true;
    instance = Ref<RoutineRunner>(host->AddComponent<RoutineRunner>());
    return instance.Get();
}

RoutineHandle RoutineRunner::RunRoutine(Routine routine) {
    return StartRoutine(std::move(routine));
}

void RoutineRunner::StopRunningRoutine(RoutineHandle& routine) {
    StopRoutine(routine);
}

}  // namespace vr::game
