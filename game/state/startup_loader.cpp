/*
 * Start only schedules LoadNext, which asks the world's SceneManager for sceneIndex and does
 * nothing when there is no manager.
 */
#include "game/state/startup_loader.h"

#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace vr::game {

void StartupLoader::Start() {
    if (loadOnStart) Invoke("LoadNext", delay, [this] { LoadNext(); });
}

void StartupLoader::LoadNext() {
    if (SceneManager* scenes = SceneManager::Of(world())) scenes->LoadScene(sceneIndex);
}

}  // namespace vr::game
