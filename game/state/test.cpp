/*
 * isLoad latches on the first LoadGamePlay or LoadMainMenu call and both return early from then
 * on. LoadScene neither reads nor sets it, so calling that directly loads again.
 */
#include "game/state/test.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace vr::game {

void Test::LoadGamePlay() {
    if (isLoad) return;
    isLoad = true;
    Log::Info("Call Invoke Scene");
    LoadScene();
}

void Test::LoadScene() {
    Log::Info("Load Gameplay Scene");
    if (SceneManager* scenes = SceneManager::Of(world())) scenes->LoadScene(2);
}

void Test::LoadMainMenu() {
    if (isLoad) return;
    isLoad = true;
    Log::Info("Load MainMenu Scene");
    if (SceneManager* scenes = SceneManager::Of(world())) scenes->LoadScene(3);
}

}  // namespace vr::game
